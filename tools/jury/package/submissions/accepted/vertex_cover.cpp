// Minimum-weight vertex cover, exactly: branch and bound with reductions.
//
// First the LP relaxation, solved as a minimum cut: some minimum cover
// takes every vertex the LP puts at 1 and none it puts at 0, so only those
// at 1/2 are searched (on sparse graphs, few or none).
//
// A node of the search works on the vertices still in play. It first
// applies reductions until none applies:
//   - a vertex with no edge left stays out of the cover;
//   - a vertex at least as heavy as all its neighbours together stays out
//     and its neighbours go in (some cover without it is no heavier: swap
//     it for the neighbours it misses). Degree one is the common case.
// Then a lower bound, the better of two:
//   - a greedy packing of the edges (each edge takes what both ends can
//     still give, the dual of the LP relaxation), strong on sparse graphs;
//   - the total weight less the heaviest vertex of each clique of a greedy
//     cover by cliques (the vertices left out of a cover are independent:
//     at most one a clique), strong on dense graphs. Cliques are grown on
//     bit rows of the adjacency matrix, kept for up to kMatrixLimit vertices.
// A graph in several pieces is solved piece by piece. A dense piece (more
// than a tenth of its pairs joined) is searched from the other side, as
// the heaviest independent set, bounded by clique covers (searchDense).
// Otherwise it branches on a vertex of the largest degree: out of the
// cover with all its neighbours in, or in it.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace {

// The order the cover is printed in: increasing, as the problem asks. A
// copy in wrong_answer/ defines VC_PRINT_DESCENDING before it includes
// this file, to show that an out-of-order cover is rejected.
#ifdef VC_PRINT_DESCENDING
constexpr bool kDescending = true;
#else
constexpr bool kDescending = false;
#endif

using Cost = std::int64_t;
constexpr Cost kNoCover = std::numeric_limits<Cost>::max();
constexpr int kMatrixLimit = 8192;  // 8 MiB of bit rows

using Row = std::vector<std::uint64_t>;

std::uint64_t bit(int v) { return std::uint64_t{1} << (v % 64); }
bool has(const Row& row, int v) { return (row[static_cast<std::size_t>(v) / 64] & bit(v)) != 0; }
void add(Row& row, int v) { row[static_cast<std::size_t>(v) / 64] |= bit(v); }
void drop(Row& row, int v) { row[static_cast<std::size_t>(v) / 64] &= ~bit(v); }

struct Result {
    Cost cost = kNoCover;
    std::vector<int> cover;
};

// Dinic's maximum flow, its augmenting paths walked without recursion.
class MaxFlow {
public:
    explicit MaxFlow(int nodes) : first_(nodes, -1), level_(nodes), next_(nodes) {}

    void addEdge(int from, int to, Cost capacity)
    {
        edges_.push_back({to, first_[from], capacity});
        first_[from] = static_cast<int>(edges_.size()) - 1;
        edges_.push_back({from, first_[to], 0});
        first_[to] = static_cast<int>(edges_.size()) - 1;
    }

    void run(int source, int sink)
    {
        while (levels(source, sink))
            augment(source, sink);
    }

    // The nodes the source still reaches through edges with room left.
    std::vector<bool> reachable(int source) const
    {
        std::vector<bool> seen(first_.size(), false);
        std::vector<int> queue{source};
        seen[source] = true;
        for (std::size_t i = 0; i < queue.size(); ++i)
            for (int e = first_[queue[i]]; e >= 0; e = edges_[e].next)
                if (edges_[e].capacity > 0 && !seen[edges_[e].to]) {
                    seen[edges_[e].to] = true;
                    queue.push_back(edges_[e].to);
                }
        return seen;
    }

private:
    struct Edge {
        int to;
        int next;
        Cost capacity;
    };
    std::vector<Edge> edges_;
    std::vector<int> first_;
    std::vector<int> level_;
    std::vector<int> next_;  // the edge each node tries next

    bool levels(int source, int sink)
    {
        std::fill(level_.begin(), level_.end(), -1);
        std::vector<int> queue{source};
        level_[source] = 0;
        for (std::size_t i = 0; i < queue.size(); ++i)
            for (int e = first_[queue[i]]; e >= 0; e = edges_[e].next)
                if (edges_[e].capacity > 0 && level_[edges_[e].to] < 0) {
                    level_[edges_[e].to] = level_[queue[i]] + 1;
                    queue.push_back(edges_[e].to);
                }
        next_ = first_;
        return level_[sink] >= 0;
    }

    // Saturates paths of the level graph until none is left.
    void augment(int source, int sink)
    {
        std::vector<int> path;  // edges from the source
        int v = source;
        for (;;) {
            if (v == sink) {
                Cost flow = std::numeric_limits<Cost>::max();
                for (int e : path)
                    flow = std::min(flow, edges_[e].capacity);
                std::size_t keep = path.size();
                for (std::size_t i = path.size(); i-- > 0;) {
                    edges_[path[i]].capacity -= flow;
                    edges_[path[i] ^ 1].capacity += flow;
                    if (edges_[path[i]].capacity == 0)
                        keep = i;
                }
                path.resize(keep);
                v = path.empty() ? source : edges_[path.back()].to;
                continue;
            }
            int& e = next_[v];
            while (e >= 0 && (edges_[e].capacity == 0 || level_[edges_[e].to] != level_[v] + 1))
                e = edges_[e].next;
            if (e >= 0) {
                path.push_back(e);
                v = edges_[e].to;
                continue;
            }
            // A dead end: no path goes on from v.
            level_[v] = -1;
            if (path.empty())
                return;
            v = edges_[path.back() ^ 1].to;
            path.pop_back();
        }
    }
};

class Solver {
public:
    Solver(int n, std::vector<std::vector<int>> adjacency, std::vector<Cost> weight)
        : adjacency_(std::move(adjacency)), weight_(std::move(weight)), alive_(n, true), degree_(n)
    {
        for (int v = 0; v < n; ++v)
            degree_[v] = static_cast<int>(adjacency_[v].size());
        if (n <= kMatrixLimit) {
            rows_.assign(n, Row((n + 63) / 64, 0));
            for (int v = 0; v < n; ++v)
                for (int u : adjacency_[v])
                    add(rows_[v], u);
        }
    }

    Result solve()
    {
        std::vector<int> all(alive_.size());
        for (int v = 0; v < static_cast<int>(all.size()); ++v)
            all[v] = v;
        // Every vertex together is a cover: the search finds one lighter
        // than that and one more.
        Cost total = 1;
        for (Cost w : weight_)
            total += w;
        Result decided{0, {}};
        const std::vector<int> rest = reduceByLp(all, decided);
        Result best = search(rest, total - decided.cost);
        best.cost += decided.cost;
        best.cover.insert(best.cover.end(), decided.cover.begin(), decided.cover.end());
        return best;
    }

private:
    std::vector<std::vector<int>> adjacency_;
    std::vector<Cost> weight_;
    std::vector<bool> alive_;
    std::vector<int> degree_;
    std::vector<int> removed_;  // the trail, undone in reverse
    std::vector<Row> rows_;  // the adjacency matrix, when it is small enough
    std::vector<Cost> left_ = std::vector<Cost>(weight_.size());  // for lowerBound
    std::vector<int> seen_ = std::vector<int>(weight_.size(), 0);  // for pieces
    int stamp_ = 0;
    // searchDense's state: the piece's vertices, those with the fewest edges
    // first, and the heaviest independent set found.
    std::vector<int> order_;
    std::vector<int> bestSet_;
    Cost bestSetWeight_ = 0;
    bool found_ = false;

    void remove(int v)
    {
        alive_[v] = false;
        for (int u : adjacency_[v])
            --degree_[u];
        removed_.push_back(v);
    }

    void restoreTo(std::size_t mark)
    {
        while (removed_.size() > mark) {
            const int v = removed_.back();
            removed_.pop_back();
            alive_[v] = true;
            for (int u : adjacency_[v])
                ++degree_[u];
        }
    }

    // Puts v in the cover.
    void take(int v, Result& part)
    {
        part.cover.push_back(v);
        part.cost += weight_[v];
        remove(v);
    }

    // Applies the reductions until none applies; what they decide goes
    // into part. Returns the vertices still in play.
    std::vector<int> reduce(std::vector<int> vertices, Result& part)
    {
        for (bool changed = true; changed;) {
            changed = false;
            for (int v : vertices) {
                if (!alive_[v])
                    continue;
                if (degree_[v] == 0) {
                    remove(v);
                    changed = true;
                    continue;
                }
                Cost around = 0;
                for (int u : adjacency_[v])
                    if (alive_[u])
                        around += weight_[u];
                if (weight_[v] >= around) {
                    for (int u : adjacency_[v])
                        if (alive_[u])
                            take(u, part);
                    remove(v);
                    changed = true;
                }
            }
            vertices.erase(std::remove_if(vertices.begin(), vertices.end(), [&](int v) { return !alive_[v]; }),
                           vertices.end());
        }
        return vertices;
    }

    // The LP relaxation's optimum is half-integral, and some minimum cover
    // takes every vertex at 1 and none at 0 (Nemhauser and Trotter). It is
    // a minimum cut of the bipartite double cover: a left and a right copy
    // of each vertex, the source to each left copy and each right copy to
    // the sink with the vertex's weight, each edge u-v as left u to right v
    // and left v to right u with no limit. A vertex is at 0 when the source
    // still reaches its left copy but not its right one, at 1 the other way
    // round. Decides those, and returns the vertices left at 1/2.
    std::vector<int> reduceByLp(const std::vector<int>& vertices, Result& part)
    {
        const int n = static_cast<int>(weight_.size());
        const int source = 2 * n;
        const int sink = 2 * n + 1;
        MaxFlow flow(2 * n + 2);
        Cost unlimited = 1;
        for (int v : vertices)
            unlimited += weight_[v];
        for (int v : vertices) {
            flow.addEdge(source, v, weight_[v]);
            flow.addEdge(n + v, sink, weight_[v]);
            for (int u : adjacency_[v])
                if (alive_[u])
                    flow.addEdge(v, n + u, unlimited);
        }
        flow.run(source, sink);
        const std::vector<bool> reached = flow.reachable(source);
        std::vector<int> half;
        for (int v : vertices) {
            if (reached[v] && !reached[n + v])
                remove(v);
            else if (!reached[v] && reached[n + v])
                take(v, part);
            else
                half.push_back(v);
        }
        return half;
    }

    // No cover of these vertices' edges weighs less.
    Cost lowerBound(const std::vector<int>& vertices)
    {
        return std::max(edgePacking(vertices), rows_.empty() ? 0 : cliqueCover(vertices));
    }

    Cost edgePacking(const std::vector<int>& vertices)
    {
        std::vector<Cost>& left = left_;
        for (int v : vertices)
            left[v] = weight_[v];
        Cost bound = 0;
        for (int v : vertices)
            for (int u : adjacency_[v])
                if (u > v && alive_[u]) {
                    const Cost paid = std::min(left[u], left[v]);
                    bound += paid;
                    left[u] -= paid;
                    left[v] -= paid;
                }
        return bound;
    }

    Cost cliqueCover(std::vector<int> vertices)
    {
        // The heaviest first, so that each clique's first vertex is its
        // heaviest.
        std::sort(vertices.begin(), vertices.end(), [&](int a, int b) { return weight_[a] > weight_[b]; });
        std::vector<Row> common;  // the vertices next to every member of each clique
        Cost bound = 0;
        for (int v : vertices) {
            bound += weight_[v];
            const auto joins = std::find_if(common.begin(), common.end(), [&](const Row& c) { return has(c, v); });
            if (joins == common.end()) {
                common.push_back(rows_[v]);
                bound -= weight_[v];
                continue;
            }
            for (std::size_t k = 0; k < joins->size(); ++k)
                (*joins)[k] &= rows_[v][k];
        }
        return bound;
    }

    std::vector<std::vector<int>> pieces(const std::vector<int>& vertices)
    {
        std::vector<std::vector<int>> found;
        std::vector<int>& seen = seen_;
        ++stamp_;
        for (int start : vertices) {
            if (seen[start] == stamp_)
                continue;
            found.emplace_back(1, start);
            seen[start] = stamp_;
            for (std::size_t i = 0; i < found.back().size(); ++i)
                for (int u : adjacency_[found.back()[i]])
                    if (alive_[u] && seen[u] != stamp_) {
                        seen[u] = stamp_;
                        found.back().push_back(u);
                    }
        }
        return found;
    }
    // The lightest cover of the live edges among vertices that weighs
    // less than budget, or no cover (kNoCover) when there is none. The
    // graph is left as it was found.
    Result search(const std::vector<int>& given, Cost budget)
    {
        const std::size_t mark = removed_.size();
        Result part{0, {}};
        const std::vector<int> vertices = reduce(given, part);
        Result result = vertices.empty() ? part : searchReduced(vertices, part, budget);
        restoreTo(mark);
        if (result.cost >= budget)
            return {};
        return result;
    }

    // The rest of the vertices searched after a decision; the result kept
    // when it is the lightest so far, and the budget cut to it.
    void branch(const std::vector<int>& vertices, Result decided, Cost& budget, Result& best)
    {
        if (decided.cost >= budget)
            return;
        const Result rest = search(vertices, budget - decided.cost);
        if (rest.cost == kNoCover)
            return;
        decided.cost += rest.cost;
        decided.cover.insert(decided.cover.end(), rest.cover.begin(), rest.cover.end());
        budget = decided.cost;
        best = std::move(decided);
    }

    Result searchReduced(const std::vector<int>& vertices, Result part, Cost budget)
    {
        if (part.cost + lowerBound(vertices) >= budget)
            return {};
        std::vector<std::vector<int>> parts = pieces(vertices);
        if (parts.size() > 1)
            return searchPieces(parts, std::move(part), budget);
        if (dense(vertices))
            return searchDense(vertices, std::move(part), budget);
        const int v = *std::max_element(vertices.begin(), vertices.end(),
                                        [&](int a, int b) { return degree_[a] < degree_[b]; });
        Result best;
        // v out of the cover, so all its neighbours in: first, since on a
        // dense graph that settles the most vertices.
        const std::size_t mark = removed_.size();
        Result out = part;
        for (int u : adjacency_[v])
            if (alive_[u])
                take(u, out);
        remove(v);
        branch(vertices, std::move(out), budget, best);
        restoreTo(mark);
        // v in it.
        Result in = std::move(part);
        take(v, in);
        branch(vertices, std::move(in), budget, best);
        restoreTo(mark);
        return best;
    }

    // A piece with more than a tenth of its pairs joined, whose bit rows
    // are kept.
    bool dense(const std::vector<int>& vertices) const
    {
        if (rows_.empty())
            return false;
        std::int64_t ends = 0;
        for (int v : vertices)
            ends += degree_[v];
        const auto n = static_cast<std::int64_t>(vertices.size());
        return ends * 10 > n * (n - 1);
    }

    // A dense piece, from the other side: the vertices left out of a cover
    // are an independent set, so the lightest cover is the piece's weight
    // less the heaviest independent set. That set is searched vertex by
    // vertex over bit sets, bounded by a cover of the candidates by cliques
    // (at most one vertex a clique, so at most the heaviest of each): the
    // candidates are tried from the last clique back, and the search stops
    // as soon as the cliques up to a candidate cannot beat the best set.
    Result searchDense(const std::vector<int>& vertices, Result part, Cost budget)
    {
        Cost total = 0;
        Row candidates(rows_[vertices[0]].size(), 0);
        for (int v : vertices) {
            total += weight_[v];
            add(candidates, v);
        }
        // An independent set heavier than this leaves a cover within budget.
        bestSet_.clear();
        found_ = false;
        bestSetWeight_ = total - (budget - part.cost);
        order_ = vertices;
        std::sort(order_.begin(), order_.end(), [&](int a, int b) { return degree_[a] < degree_[b]; });
        std::vector<int> chosen;
        growSet(candidates, 0, chosen);
        if (!found_)
            return {};
        std::vector<bool> inSet(weight_.size(), false);
        for (int v : bestSet_)
            inSet[v] = true;
        for (int v : vertices)
            if (!inSet[v]) {
                part.cover.push_back(v);
                part.cost += weight_[v];
            }
        return part;
    }
    void growSet(Row candidates, Cost weight, std::vector<int>& chosen)
    {
        if (weight > bestSetWeight_) {
            bestSetWeight_ = weight;
            bestSet_ = chosen;
            found_ = true;
        }
        // The candidates in cliques, each clique's bound the weights of its
        // heaviest vertex and of every clique before it.
        std::vector<int> byClique;
        std::vector<Cost> bound;
        std::vector<Row> common;
        std::vector<std::vector<int>> members;
        std::vector<Cost> heaviest;
        for (int v : order_) {
            if (!has(candidates, v))
                continue;
            std::size_t c = 0;
            while (c < common.size() && !has(common[c], v))
                ++c;
            if (c == common.size()) {
                common.push_back(rows_[v]);
                members.emplace_back();
                heaviest.push_back(0);
            } else {
                for (std::size_t k = 0; k < common[c].size(); ++k)
                    common[c][k] &= rows_[v][k];
            }
            members[c].push_back(v);
            heaviest[c] = std::max(heaviest[c], weight_[v]);
        }
        Cost upTo = 0;
        for (std::size_t c = 0; c < members.size(); ++c) {
            upTo += heaviest[c];
            for (int v : members[c]) {
                byClique.push_back(v);
                bound.push_back(upTo);
            }
        }
        for (std::size_t i = byClique.size(); i-- > 0;) {
            if (weight + bound[i] <= bestSetWeight_)
                return;
            const int v = byClique[i];
            Row next = candidates;
            for (std::size_t k = 0; k < next.size(); ++k)
                next[k] &= ~rows_[v][k];
            drop(next, v);
            chosen.push_back(v);
            growSet(next, weight + weight_[v], chosen);
            chosen.pop_back();
            drop(candidates, v);
        }
    }

    // Each piece on its own, the smallest first; the budget of a piece is
    // what the others leave by their bounds.
    Result searchPieces(std::vector<std::vector<int>>& parts, Result part, Cost budget)
    {
        std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
        std::vector<Cost> bounds;
        Cost boundsLeft = 0;
        for (const auto& p : parts) {
            bounds.push_back(lowerBound(p));
            boundsLeft += bounds.back();
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            boundsLeft -= bounds[i];
            const Result piece = search(parts[i], budget - part.cost - boundsLeft);
            if (piece.cost == kNoCover)
                return {};
            part.cost += piece.cost;
            part.cover.insert(part.cover.end(), piece.cover.begin(), piece.cover.end());
        }
        return part;
    }
};

}  // namespace

int main()
{
    std::ios::sync_with_stdio(false);
    int n = 0;
    int m = 0;
    std::cin >> n >> m;
    std::vector<std::vector<int>> adjacency(n);
    for (int i = 0; i < m; ++i) {
        int u = 0;
        int v = 0;
        std::cin >> u >> v;
        adjacency[u - 1].push_back(v - 1);
        adjacency[v - 1].push_back(u - 1);
    }
    std::vector<Cost> weight(n);
    for (Cost& w : weight)
        std::cin >> w;

    Result best = Solver(n, std::move(adjacency), std::move(weight)).solve();
    std::sort(best.cover.begin(), best.cover.end());
    if (kDescending)
        std::reverse(best.cover.begin(), best.cover.end());
    std::string line;
    for (int v : best.cover) {
        if (!line.empty())
            line += ' ';
        line += std::to_string(v + 1);
    }
    std::cout << best.cost << '\n' << line << '\n';
}
