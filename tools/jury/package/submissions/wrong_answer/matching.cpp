// Wrong: the 2-approximation. Both ends of every edge of a maximal
// matching, found in the input's order, form a cover at most twice the
// optimum's size (with unequal weights, no bound at all).
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

int main()
{
    std::ios::sync_with_stdio(false);
    int n = 0;
    int m = 0;
    std::cin >> n >> m;
    std::vector<bool> inCover(n + 1, false);
    for (int i = 0; i < m; ++i) {
        int u = 0;
        int v = 0;
        std::cin >> u >> v;
        if (!inCover[u] && !inCover[v])
            inCover[u] = inCover[v] = true;
    }
    std::int64_t cost = 0;
    std::string line;
    for (int v = 1; v <= n; ++v) {
        std::int64_t w = 0;
        std::cin >> w;
        if (inCover[v]) {
            cost += w;
            line += (line.empty() ? "" : " ") + std::to_string(v);
        }
    }
    std::cout << cost << '\n' << line << '\n';
}
