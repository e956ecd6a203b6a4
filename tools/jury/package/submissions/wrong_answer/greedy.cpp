// Wrong: greedy. Takes the vertex of the smallest weight per uncovered edge
// into the cover, again and again, until every edge is covered. Right on
// stars and paths of equal weights, wrong in general.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

int main()
{
    std::ios::sync_with_stdio(false);
    int n = 0;
    int m = 0;
    std::cin >> n >> m;
    std::vector<std::vector<int>> adjacency(n + 1);
    for (int i = 0; i < m; ++i) {
        int u = 0;
        int v = 0;
        std::cin >> u >> v;
        adjacency[u].push_back(v);
        adjacency[v].push_back(u);
    }
    std::vector<std::int64_t> weight(n + 1);
    for (int v = 1; v <= n; ++v)
        std::cin >> weight[v];

    std::vector<int> degree(n + 1);
    using Entry = std::pair<double, int>;  // weight per uncovered edge, vertex
    std::vector<Entry> heap;
    for (int v = 1; v <= n; ++v) {
        degree[v] = static_cast<int>(adjacency[v].size());
        if (degree[v] > 0)
            heap.emplace_back(static_cast<double>(weight[v]) / degree[v], v);
    }
    std::make_heap(heap.begin(), heap.end(), std::greater<>());
    std::vector<bool> inCover(n + 1, false);
    std::int64_t cost = 0;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>());
        const auto [ratio, v] = heap.back();
        heap.pop_back();
        // An entry made before v lost an edge is out of date.
        if (inCover[v] || degree[v] == 0 || ratio != static_cast<double>(weight[v]) / degree[v])
            continue;
        inCover[v] = true;
        cost += weight[v];
        for (int u : adjacency[v])
            if (!inCover[u] && --degree[u] > 0) {
                heap.emplace_back(static_cast<double>(weight[u]) / degree[u], u);
                std::push_heap(heap.begin(), heap.end(), std::greater<>());
            }
    }

    std::string line;
    for (int v = 1; v <= n; ++v)
        if (inCover[v])
            line += (line.empty() ? "" : " ") + std::to_string(v);
    std::cout << cost << '\n' << line << '\n';
}
