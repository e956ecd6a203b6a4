// Minimum-weight vertex cover, exactly.
//
// First reductions over the whole graph, each keeping some minimum cover:
//   - a vertex with no edge left stays out of the cover;
//   - a vertex at least as heavy as its neighbours together stays out, and
//     they go in (degree one with the lighter neighbour is the usual case);
//   - a vertex of degree one lighter than its neighbour u is folded into
//     u: u loses that much weight, and the vertex goes in exactly when u
//     stays out;
//   - a vertex of degree two, at least as heavy as each of its neighbours
//     but lighter than both, which are not joined, is folded with them
//     into one new vertex (see foldTwo);
//   - a vertex u next to v with every other neighbour of v next to u too,
//     and u no heavier than v, goes in (a set of vertices left out that
//     holds u may hold v instead);
//   - the LP relaxation, solved as a minimum cut: some minimum cover takes
//     every vertex the LP puts at 1 and none it puts at 0.
// What is left falls into connected pieces, each solved on its own:
//   - a bipartite piece by one minimum cut;
//   - a long thin one (a strip, a geometric graph's pieces) by a dynamic
//     programme along its breadth-first order, over the independent
//     subsets of the frontier between the vertices taken and the rest;
//   - a dense or small one from the other side: the vertices left out of a
//     cover are independent, a clique of the complement, and the heaviest
//     clique is searched over bit sets, bounded by a colouring;
//   - any other by branch and reduce: the reductions again (the LP among
//     them, its value a lower bound, with a cover by cliques), the pieces
//     they leave, each solved as above, and a branch on a vertex of the
//     largest degree.
#include <algorithm>
#include <cstdint>
#include <cstdio>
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

// A piece goes to the clique search when it has at most so many vertices,
// or at most kDenseLimit and at least a tenth of its pairs joined.
constexpr int kSmallPiece = 150;
constexpr int kDenseLimit = 16384;
// The neighbour test of a vertex of at most so many neighbours (its cost
// grows with the square of the degree).
constexpr int kDominationDegree = 32;
// The most states the frontier programme keeps in all: first on any piece,
// few, since the search tries it on every piece it meets (with 2^20, the
// failed tries made MANN_a27's complement take 4.3 s against 0.3 s); then,
// when a piece of the whole graph needs more and is too large for the
// clique search, before the branch and reduce search: up to a second of
// work and 100 MB, which a weighted geometric graph of 32,767 vertices
// needed on one piece of 871.
constexpr std::size_t kMostFrontierStatesFirst = std::size_t{1} << 14;
constexpr std::size_t kMostFrontierStates = std::size_t{1} << 24;
// The widest frontier it takes: on the geometric graphs of 32,767 vertices
// the pieces it solved had frontiers of up to 29, those of random graphs
// it could not solve 30 to 67.
constexpr int kWidestFrontier = 32;

using Words = std::vector<std::uint64_t>;

struct Result {
    Cost cost = kNoCover;
    std::vector<int> cover;
};

void append(Result& to, const Result& part)
{
    to.cost += part.cost;
    to.cover.insert(to.cover.end(), part.cover.begin(), part.cover.end());
}

// Dinic's maximum flow on arrays; each phase's levels stop at the sink, and
// its paths are walked without recursion.
class MaxFlow {
public:
    explicit MaxFlow(int nodes) : nodes_(nodes) {}

    void addArc(int from, int to, Cost capacity) { added_.push_back({from, to, capacity}); }

    Cost run(int source, int sink)
    {
        build();
        Cost total = 0;
        while (levels(source, sink))
            total += blockingFlow(source, sink);
        return total;
    }

    // The nodes the source still reaches through arcs with room left.
    std::vector<char> reachable(int source) const
    {
        std::vector<char> seen(nodes_, 0);
        std::vector<int> queue{source};
        seen[source] = 1;
        for (std::size_t i = 0; i < queue.size(); ++i)
            for (int a = first_[queue[i]]; a < first_[queue[i] + 1]; ++a)
                if (arcs_[a].capacity > 0 && !seen[arcs_[a].to]) {
                    seen[arcs_[a].to] = 1;
                    queue.push_back(arcs_[a].to);
                }
        return seen;
    }

private:
    struct Added {
        int from;
        int to;
        Cost capacity;
    };
    struct Arc {
        int to;
        int reverse;
        Cost capacity;
    };
    int nodes_;
    std::vector<Added> added_;
    std::vector<Arc> arcs_;
    std::vector<int> first_;
    std::vector<int> level_;
    std::vector<int> next_;
    std::vector<int> queue_;

    void build()
    {
        first_.assign(nodes_ + 1, 0);
        for (const Added& a : added_) {
            ++first_[a.from + 1];
            ++first_[a.to + 1];
        }
        for (int v = 0; v < nodes_; ++v)
            first_[v + 1] += first_[v];
        arcs_.resize(2 * added_.size());
        std::vector<int> fill(first_.begin(), first_.end() - 1);
        for (const Added& a : added_) {
            const int forward = fill[a.from]++;
            const int backward = fill[a.to]++;
            arcs_[forward] = {a.to, backward, a.capacity};
            arcs_[backward] = {a.from, forward, 0};
        }
        added_ = {};
        level_.assign(nodes_, -1);
    }

    // Levels from the source until the sink is labelled: no path of the
    // phase goes further.
    bool levels(int source, int sink)
    {
        std::fill(level_.begin(), level_.end(), -1);
        queue_.assign(1, source);
        level_[source] = 0;
        for (std::size_t i = 0; i < queue_.size(); ++i) {
            const int v = queue_[i];
            for (int a = first_[v]; a < first_[v + 1]; ++a)
                if (arcs_[a].capacity > 0 && level_[arcs_[a].to] < 0) {
                    level_[arcs_[a].to] = level_[v] + 1;
                    if (arcs_[a].to == sink) {
                        next_.assign(first_.begin(), first_.end() - 1);
                        return true;
                    }
                    queue_.push_back(arcs_[a].to);
                }
        }
        return false;
    }

    Cost blockingFlow(int source, int sink)
    {
        Cost total = 0;
        std::vector<int>& path = queue_;  // arcs from the source
        path.clear();
        int v = source;
        for (;;) {
            if (v == sink) {
                Cost flow = std::numeric_limits<Cost>::max();
                for (int a : path)
                    flow = std::min(flow, arcs_[a].capacity);
                std::size_t keep = path.size();
                for (std::size_t i = path.size(); i-- > 0;) {
                    arcs_[path[i]].capacity -= flow;
                    arcs_[arcs_[path[i]].reverse].capacity += flow;
                    if (arcs_[path[i]].capacity == 0)
                        keep = i;
                }
                total += flow;
                path.resize(keep);
                v = path.empty() ? source : arcs_[path.back()].to;
                continue;
            }
            int& a = next_[v];
            while (a < first_[v + 1] && (arcs_[a].capacity == 0 || level_[arcs_[a].to] != level_[v] + 1))
                ++a;
            if (a < first_[v + 1]) {
                path.push_back(a);
                v = arcs_[a].to;
                continue;
            }
            level_[v] = -1;  // a dead end
            if (path.empty())
                return total;
            v = arcs_[arcs_[path.back()].reverse].to;
            path.pop_back();
        }
    }
};

// The heaviest clique of a graph on bit rows, when heavier than a floor:
// branch and bound, the candidates of each node coloured greedily into
// independent sets, each set as high as the least weight its members still
// have, a heavier member carrying the rest to the next sets. A clique
// meets each set at most once, so the members finished within the first
// sets weigh no more in any clique than those sets' heights together.
class CliqueSearch {
public:
    CliqueSearch(int n, std::vector<Words> rows, std::vector<Cost> weight)
        : n_(n), words_((n + 63) / 64), rows_(std::move(rows)), weight_(std::move(weight)), left_(n)
    {
    }

    // The members of the heaviest clique if it weighs more than floor;
    // empty otherwise. The rows are in the order the colouring takes them.
    std::vector<int> heaviest(Cost floor)
    {
        best_ = floor;
        bestSet_.clear();
        greedy();
        // Deep enough for any clique, so that no level moves while in use.
        levels_.assign(static_cast<std::size_t>(n_) + 2, {Words(words_, 0), {}, {}});
        for (int v = 0; v < n_; ++v)
            levels_[0].candidates[v / 64] |= std::uint64_t{1} << (v % 64);
        open_.assign(words_, 0);
        set_.assign(words_, 0);
        chosen_.clear();
        expand(0, 0);
        return bestSet_;
    }

private:
    int n_;
    int words_;
    std::vector<Words> rows_;
    std::vector<Cost> weight_;
    std::vector<Cost> left_;  // the colouring's residual weights
    bool equal_ = std::all_of(weight_.begin(), weight_.end(), [this](Cost w) { return w == weight_[0]; });
    Cost best_ = 0;
    std::vector<int> bestSet_;
    std::vector<int> chosen_;

    // A clique grown from each vertex, the heaviest candidate each time: a
    // first floor to beat.
    void greedy()
    {
        for (int start = 0; start < n_; ++start) {
            Words candidates = rows_[start];
            std::vector<int> clique{start};
            Cost weight = weight_[start];
            for (;;) {
                int pick = -1;
                for (int k = 0; k < words_; ++k)
                    for (std::uint64_t bits = candidates[k]; bits != 0; bits &= bits - 1) {
                        const int v = k * 64 + __builtin_ctzll(bits);
                        if (pick < 0 || weight_[v] > weight_[pick])
                            pick = v;
                    }
                if (pick < 0)
                    break;
                clique.push_back(pick);
                weight += weight_[pick];
                for (int k = 0; k < words_; ++k)
                    candidates[k] &= rows_[pick][k];
            }
            if (weight > best_) {
                best_ = weight;
                bestSet_ = clique;
            }
        }
    }

    // Each depth's candidates and colouring, kept between nodes.
    struct Level {
        Words candidates;
        std::vector<int> order;
        std::vector<Cost> bound;
    };
    std::vector<Level> levels_;  // deep enough for any clique
    Words open_;
    Words set_;
    std::vector<int> members_;

    void expand(std::size_t depth, Cost weight)
    {
        Level& here = levels_[depth];
        Words& next = levels_[depth + 1].candidates;
        colour(here.candidates, here.order, here.bound);
        for (std::size_t i = here.order.size(); i-- > 0;) {
            if (weight + here.bound[i] <= best_)
                return;
            const int v = here.order[i];
            bool any = false;
            for (int k = 0; k < words_; ++k) {
                next[k] = here.candidates[k] & rows_[v][k];
                any = any || next[k] != 0;
            }
            chosen_.push_back(v);
            if (any) {
                expand(depth + 1, weight + weight_[v]);
            } else if (weight + weight_[v] > best_) {
                best_ = weight + weight_[v];
                bestSet_ = chosen_;
            }
            chosen_.pop_back();
            here.candidates[v / 64] &= ~(std::uint64_t{1} << (v % 64));
        }
    }

    // The candidates in the order the colouring finishes them, each with
    // the heights of the sets up to its own.
    void colour(const Words& candidates, std::vector<int>& order, std::vector<Cost>& bound)
    {
        order.clear();
        bound.clear();
        Words& open = open_;
        open = candidates;
        // With equal weights every set is as high as a weight, and every
        // member is finished in it.
        if (equal_) {
            Words& set = set_;
            Cost height = 0;
            for (int from = 0;;) {
                while (from < words_ && open[from] == 0)
                    ++from;
                if (from == words_)
                    return;
                height += weight_[0];
                std::copy(open.begin() + from, open.end(), set.begin() + from);
                for (int k = from; k < words_; ++k)
                    while (set[k] != 0) {
                        const int v = k * 64 + __builtin_ctzll(set[k]);
                        order.push_back(v);
                        bound.push_back(height);
                        set[k] &= set[k] - 1;
                        open[k] &= ~(std::uint64_t{1} << (v % 64));
                        for (int j = k; j < words_; ++j)
                            set[j] &= ~rows_[v][j];
                    }
            }
        }
        for (int k = 0; k < words_; ++k)
            for (std::uint64_t bits = open[k]; bits != 0; bits &= bits - 1) {
                const int v = k * 64 + __builtin_ctzll(bits);
                left_[v] = weight_[v];
            }
        Words& set = set_;
        std::vector<int>& members = members_;
        Cost height = 0;
        int from = 0;
        for (;;) {
            while (from < words_ && open[from] == 0)
                ++from;
            if (from == words_)
                return;
            members.clear();
            std::copy(open.begin() + from, open.end(), set.begin() + from);
            Cost lowest = std::numeric_limits<Cost>::max();
            for (int k = from; k < words_; ++k)
                while (set[k] != 0) {
                    const int v = k * 64 + __builtin_ctzll(set[k]);
                    members.push_back(v);
                    lowest = std::min(lowest, left_[v]);
                    set[k] &= set[k] - 1;
                    for (int j = k; j < words_; ++j)
                        set[j] &= ~rows_[v][j];
                }
            height += lowest;
            for (int v : members) {
                left_[v] -= lowest;
                if (left_[v] == 0) {
                    order.push_back(v);
                    bound.push_back(height);
                    open[v / 64] &= ~(std::uint64_t{1} << (v % 64));
                }
            }
        }
    }
};

class Solver {
public:
    Solver(int n, std::vector<std::vector<int>> adjacency, std::vector<Cost> weight)
        : n_(n), adjacency_(std::move(adjacency)), weight_(std::move(weight)), alive_(n, 1), degree_(n),
          mark_(n, 0), side_(n, -1)
    {
        for (int v = 0; v < n; ++v) {
            std::sort(adjacency_[v].begin(), adjacency_[v].end());
            degree_[v] = static_cast<int>(adjacency_[v].size());
        }
    }

    Result solve()
    {
        Result result{0, {}};
        std::vector<int> all(n_);
        for (int v = 0; v < n_; ++v)
            all[v] = v;
        const std::vector<int> rest = reduceWhole(all, result);
        for (const std::vector<int>& piece : pieces(rest)) {
            const Result part = search(piece, kNoCover);
            append(result, part);
        }
        liftFolds(result);
        return result;
    }

private:
    // A vertex folded into its neighbours: of degree one into its one
    // neighbour (merged -1), in the cover exactly when that is not; or of
    // degree two, its neighbours into and other merged into a new vertex,
    // the two in the cover when that is, the vertex when it is not.
    struct Fold {
        int vertex;
        int into;
        int other;
        int merged;
    };

    int n_;
    std::vector<std::vector<int>> adjacency_;
    std::vector<Cost> weight_;
    std::vector<char> alive_;
    std::vector<int> degree_;  // live neighbours
    std::vector<int> removed_;  // the trail, undone in reverse
    std::vector<int> mark_;
    int stamp_ = 0;
    std::vector<int> side_;  // scratch: a piece's colours or numbers while one use runs, else -1
    std::vector<Fold> folds_;
    std::vector<int> created_;  // by folds, not yet among the vertices reduced

    void remove(int v)
    {
        alive_[v] = 0;
        for (int u : adjacency_[v])
            --degree_[u];
        removed_.push_back(v);
    }

    void restoreTo(std::size_t mark)
    {
        while (removed_.size() > mark) {
            const int v = removed_.back();
            removed_.pop_back();
            alive_[v] = 1;
            for (int u : adjacency_[v])
                ++degree_[u];
        }
    }

    void take(int v, Result& part)
    {
        part.cover.push_back(v);
        part.cost += weight_[v];
        remove(v);
    }

    bool adjacent(int u, int v) const
    {
        const std::vector<int>& list = adjacency_[u];
        return std::binary_search(list.begin(), list.end(), v);
    }

    int newStamp()
    {
        if (++stamp_ == std::numeric_limits<int>::max()) {
            std::fill(mark_.begin(), mark_.end(), 0);
            stamp_ = 1;
        }
        return stamp_;
    }

    // The rules of one vertex; whether one applied. Its neighbours, whose
    // rules may apply now, go to touched.
    bool reduceVertex(int v, Result& part, bool fold, std::vector<int>& touched)
    {
        if (degree_[v] == 0) {
            remove(v);
            return true;
        }
        Cost around = 0;
        for (int u : adjacency_[v])
            if (alive_[u])
                around += weight_[u];
        if (weight_[v] >= around) {
            for (int u : adjacency_[v])
                if (alive_[u]) {
                    take(u, part);
                    for (int x : adjacency_[u])
                        if (alive_[x])
                            touched.push_back(x);
                }
            remove(v);
            return true;
        }
        if (fold && degree_[v] == 1) {
            int u = 0;
            for (int x : adjacency_[v])
                if (alive_[x])
                    u = x;
            weight_[u] -= weight_[v];
            part.cost += weight_[v];
            folds_.push_back({v, u, -1, -1});
            remove(v);
            touched.push_back(u);
            for (int x : adjacency_[u])
                if (alive_[x])
                    touched.push_back(x);
            return true;
        }
        if (fold && degree_[v] == 2 && foldTwo(v, part, touched))
            return true;
        if (degree_[v] <= kDominationDegree) {
            for (int u : adjacency_[v])
                if (alive_[u] && weight_[u] <= weight_[v] && dominates(u, v)) {
                    take(u, part);
                    touched.push_back(v);
                    for (int x : adjacency_[u])
                        if (alive_[x])
                            touched.push_back(x);
                    return true;
                }
        }
        return false;
    }

    // A vertex of degree two whose neighbours a and b are not joined, at
    // least as heavy as each but lighter than both: some heaviest set of
    // vertices left out holds either v or both a and b. The three become
    // one vertex next to the neighbours of a and b, weighing w(a) + w(b) -
    // w(v), and w(v) is paid: left out, it stands for a and b, in the
    // cover for v.
    bool foldTwo(int v, Result& part, std::vector<int>& touched)
    {
        int a = -1;
        int b = -1;
        for (int x : adjacency_[v])
            if (alive_[x])
                (a < 0 ? a : b) = x;
        if (adjacent(a, b) || weight_[v] < std::max(weight_[a], weight_[b]))
            return false;
        std::vector<int> around;
        std::set_union(adjacency_[a].begin(), adjacency_[a].end(), adjacency_[b].begin(), adjacency_[b].end(),
                       std::back_inserter(around));
        around.erase(std::remove_if(around.begin(), around.end(), [&](int x) { return x == v || !alive_[x]; }),
                     around.end());
        const Cost weight = weight_[a] + weight_[b] - weight_[v];
        part.cost += weight_[v];
        remove(v);
        remove(a);
        remove(b);
        const int merged = addVertex(weight, std::move(around));
        folds_.push_back({v, a, b, merged});
        touched.push_back(merged);
        for (int x : adjacency_[merged])
            touched.push_back(x);
        return true;
    }

    // A new vertex, numbered after all others (so every neighbour list
    // stays sorted); it joins the vertices a fold reduces.
    int addVertex(Cost weight, std::vector<int> neighbours)
    {
        const int id = static_cast<int>(adjacency_.size());
        for (int x : neighbours) {
            adjacency_[x].push_back(id);
            ++degree_[x];
        }
        degree_.push_back(static_cast<int>(neighbours.size()));
        adjacency_.push_back(std::move(neighbours));
        weight_.push_back(weight);
        alive_.push_back(1);
        mark_.push_back(0);
        side_.push_back(-1);
        created_.push_back(id);
        return id;
    }

    // Every live neighbour of v but u is a neighbour of u.
    bool dominates(int u, int v) const
    {
        if (degree_[u] < degree_[v])
            return false;
        for (int x : adjacency_[v])
            if (x != u && alive_[x] && !adjacent(u, x))
                return false;
        return true;
    }

    // The local rules until none applies, from the vertices given.
    void reduceLocal(const std::vector<int>& vertices, Result& part, bool fold)
    {
        std::vector<int> queue;
        const int stamp = newStamp();
        for (int v : vertices)
            if (alive_[v]) {
                queue.push_back(v);
                mark_[v] = stamp;
            }
        std::vector<int> touched;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const int v = queue[i];
            mark_[v] = 0;
            if (!alive_[v])
                continue;
            touched.clear();
            if (!reduceVertex(v, part, fold, touched))
                continue;
            for (int x : touched)
                if (alive_[x] && mark_[x] != stamp) {
                    mark_[x] = stamp;
                    queue.push_back(x);
                }
            if (queue.size() > 4 * vertices.size() + 64) {
                queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                i = static_cast<std::size_t>(-1);
            }
        }
    }

    std::vector<int> live(const std::vector<int>& vertices) const
    {
        std::vector<int> out;
        for (int v : vertices)
            if (alive_[v])
                out.push_back(v);
        return out;
    }

    // The local rules and the LP in turn until neither changes anything;
    // returns the vertices left (all at 1/2 in the LP) and, in lpBound, the
    // LP's value of what is left.
    std::vector<int> reduceAll(const std::vector<int>& vertices, Result& part, bool fold, Cost& lpBound)
    {
        std::vector<int> rest = vertices;
        lpBound = 0;
        for (;;) {
            reduceLocal(rest, part, fold);
            rest.insert(rest.end(), created_.begin(), created_.end());
            created_.clear();
            rest = live(rest);
            if (rest.empty())
                return rest;
            const std::size_t before = rest.size();
            rest = reduceByLp(rest, part, lpBound);
            if (rest.size() == before || rest.empty())
                return rest;
        }
    }

    std::vector<int> reduceWhole(const std::vector<int>& vertices, Result& part)
    {
        Cost lpBound = 0;
        return reduceAll(vertices, part, true, lpBound);
    }

    // The LP relaxation's optimum is half-integral, and some minimum cover
    // takes every vertex at 1 and none at 0 (Nemhauser and Trotter). It is
    // a minimum cut of the bipartite double cover: a left and a right copy
    // of each vertex, the source to each left copy and each right copy to
    // the sink with the vertex's weight, each edge u-v as left u to right v
    // and left v to right u with no limit. A vertex is at 0 when the source
    // reaches its left copy but not its right one, at 1 the other way
    // round. Decides those and returns the vertices at 1/2; lpBound gets
    // the LP's value of those (half their weight).
    std::vector<int> reduceByLp(const std::vector<int>& vertices, Result& part, Cost& lpBound)
    {
        const int k = static_cast<int>(vertices.size());
        std::vector<int>& local = side_;
        for (int i = 0; i < k; ++i)
            local[vertices[i]] = i;
        const int source = 2 * k;
        const int sink = 2 * k + 1;
        MaxFlow flow(2 * k + 2);
        Cost unlimited = 1;
        for (int v : vertices)
            unlimited += weight_[v];
        for (int i = 0; i < k; ++i) {
            const int v = vertices[i];
            flow.addArc(source, i, weight_[v]);
            flow.addArc(k + i, sink, weight_[v]);
            for (int u : adjacency_[v])
                if (alive_[u])
                    flow.addArc(i, k + local[u], unlimited);
        }
        flow.run(source, sink);
        const std::vector<char> reached = flow.reachable(source);
        std::vector<int> half;
        std::vector<int> in;
        Cost halfWeight = 0;
        for (int i = 0; i < k; ++i) {
            const int v = vertices[i];
            if (reached[i] && !reached[k + i]) {
                remove(v);
            } else if (!reached[i] && reached[k + i]) {
                in.push_back(v);
            } else {
                half.push_back(v);
                halfWeight += weight_[v];
            }
        }
        for (int v : vertices)
            local[v] = -1;
        for (int v : in)
            take(v, part);
        lpBound = (halfWeight + 1) / 2;
        return half;
    }

    std::vector<std::vector<int>> pieces(const std::vector<int>& vertices)
    {
        std::vector<std::vector<int>> found;
        const int stamp = newStamp();
        for (int start : vertices) {
            if (!alive_[start] || mark_[start] == stamp)
                continue;
            found.emplace_back(1, start);
            mark_[start] = stamp;
            for (std::size_t i = 0; i < found.back().size(); ++i)
                for (int u : adjacency_[found.back()[i]])
                    if (alive_[u] && mark_[u] != stamp) {
                        mark_[u] = stamp;
                        found.back().push_back(u);
                    }
        }
        return found;
    }

    // The folded vertices, last first, decided by the vertices they were
    // folded into; the cover of the input's vertices alone.
    void liftFolds(Result& result)
    {
        std::vector<char> in(adjacency_.size(), 0);
        for (int v : result.cover)
            in[v] = 1;
        for (std::size_t i = folds_.size(); i-- > 0;) {
            const Fold& f = folds_[i];
            if (f.merged < 0)
                in[f.vertex] = in[f.into] ? 0 : 1;
            else if (in[f.merged])
                in[f.into] = in[f.other] = 1;
            else
                in[f.vertex] = 1;
        }
        result.cover.clear();
        for (int v = 0; v < n_; ++v)
            if (in[v])
                result.cover.push_back(v);
    }

    // A lower bound on any cover of the piece's edges: its weight less the
    // heaviest vertex of each clique of a greedy cover by cliques (the
    // vertices left out of a cover are independent, at most one a clique).
    // The heaviest vertices first, the fewest neighbours first among
    // equals, each joining the largest clique it can.
    Cost cliqueCoverBound(std::vector<int> vertices)
    {
        std::sort(vertices.begin(), vertices.end(), [&](int a, int b) {
            return weight_[a] != weight_[b] ? weight_[a] > weight_[b] : degree_[a] < degree_[b];
        });
        std::vector<int>& cliqueOf = side_;
        std::vector<int> size;
        std::vector<int> count;
        std::vector<int> seen;
        Cost bound = 0;
        for (int v : vertices) {
            bound += weight_[v];
            seen.clear();
            for (int u : adjacency_[v])
                if (alive_[u] && cliqueOf[u] >= 0) {
                    const int c = cliqueOf[u];
                    if (count[c]++ == 0)
                        seen.push_back(c);
                }
            int join = -1;
            for (int c : seen) {
                if (count[c] == size[c] && (join < 0 || size[c] > size[join]))
                    join = c;
                count[c] = 0;
            }
            if (join < 0) {
                join = static_cast<int>(size.size());
                size.push_back(0);
                count.push_back(0);
                bound -= weight_[v];  // the heaviest of its clique
            }
            cliqueOf[v] = join;
            ++size[join];
        }
        for (int v : vertices)
            cliqueOf[v] = -1;
        return bound;
    }

    // A two-colouring of the piece if it has one.
    bool bipartite(const std::vector<int>& vertices)
    {
        std::vector<int>& colour = side_;
        bool ok = true;
        std::vector<int> queue;
        for (int start : vertices) {
            if (colour[start] >= 0)
                continue;
            colour[start] = 0;
            queue.assign(1, start);
            for (std::size_t i = 0; i < queue.size() && ok; ++i)
                for (int u : adjacency_[queue[i]])
                    if (alive_[u]) {
                        if (colour[u] < 0) {
                            colour[u] = 1 - colour[queue[i]];
                            queue.push_back(u);
                        } else if (colour[u] == colour[queue[i]]) {
                            ok = false;
                        }
                    }
        }
        if (!ok)
            for (int v : vertices)
                colour[v] = -1;
        return ok;
    }

    // A bipartite piece (its colours in side_) by one minimum cut: the
    // source to each vertex of side 0, each vertex of side 1 to the sink,
    // with their weights, the edges between with no limit. The cover is
    // the side-0 vertices the source does not reach and the side-1 ones it
    // does.
    Result bipartiteCover(const std::vector<int>& vertices)
    {
        const int k = static_cast<int>(vertices.size());
        std::vector<int> local(k);
        std::vector<int> colour(k);
        for (int i = 0; i < k; ++i) {
            colour[i] = side_[vertices[i]];
            side_[vertices[i]] = i;
        }
        const int source = k;
        const int sink = k + 1;
        MaxFlow flow(k + 2);
        Cost unlimited = 1;
        for (int v : vertices)
            unlimited += weight_[v];
        for (int i = 0; i < k; ++i) {
            const int v = vertices[i];
            if (colour[i] == 0) {
                flow.addArc(source, i, weight_[v]);
                for (int u : adjacency_[v])
                    if (alive_[u])
                        flow.addArc(i, side_[u], unlimited);
            } else {
                flow.addArc(i, sink, weight_[v]);
            }
        }
        flow.run(source, sink);
        const std::vector<char> reached = flow.reachable(source);
        Result result{0, {}};
        for (int i = 0; i < k; ++i) {
            side_[vertices[i]] = -1;
            if ((colour[i] == 0) != (reached[i] != 0)) {
                result.cover.push_back(vertices[i]);
                result.cost += weight_[vertices[i]];
            }
        }
        return result;
    }

    bool forCliqueSearch(const std::vector<int>& vertices) const
    {
        const auto k = static_cast<std::int64_t>(vertices.size());
        if (k <= kSmallPiece)
            return true;
        if (k > kDenseLimit)
            return false;
        std::int64_t ends = 0;
        for (int v : vertices)
            ends += degree_[v];
        return ends * 10 >= k * (k - 1);
    }

    // The piece from the other side: the lightest cover is its weight less
    // the heaviest independent set, a clique of its complement. The
    // vertices are numbered for the colouring by their degrees in the
    // complement, the largest first (on p_hat1500-1 a fifth faster than
    // its degeneracy order, and several times faster than by weights).
    Result cliqueCover(const std::vector<int>& vertices, Cost budget)
    {
        const int k = static_cast<int>(vertices.size());
        const int words = (k + 63) / 64;
        std::vector<int>& local = side_;
        for (int i = 0; i < k; ++i)
            local[vertices[i]] = i;
        // The complement's rows, in the piece's order first.
        std::vector<Words> rows(k, Words(words, ~std::uint64_t{0}));
        std::vector<int> degree(k, k - 1);
        for (int i = 0; i < k; ++i) {
            if (k % 64 != 0)
                rows[i][words - 1] = (std::uint64_t{1} << (k % 64)) - 1;
            rows[i][i / 64] &= ~(std::uint64_t{1} << (i % 64));
            for (int u : adjacency_[vertices[i]])
                if (alive_[u]) {
                    rows[i][local[u] / 64] &= ~(std::uint64_t{1} << (local[u] % 64));
                    --degree[i];
                }
        }
        for (int v : vertices)
            local[v] = -1;
        std::vector<int> order(k);
        for (int i = 0; i < k; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return degree[a] > degree[b]; });
        std::vector<int> position(k);
        for (int i = 0; i < k; ++i)
            position[order[i]] = i;
        std::vector<Words> ordered(k, Words(words, 0));
        std::vector<Cost> weight(k);
        Cost total = 0;
        for (int i = 0; i < k; ++i) {
            const int from = order[i];
            weight[i] = weight_[vertices[from]];
            total += weight[i];
            for (int w = 0; w < words; ++w)
                for (std::uint64_t bits = rows[from][w]; bits != 0; bits &= bits - 1) {
                    const int j = position[w * 64 + __builtin_ctzll(bits)];
                    ordered[i][j / 64] |= std::uint64_t{1} << (j % 64);
                }
        }
        rows.clear();
        // A set heavier than this leaves a cover within budget.
        const Cost floor = budget == kNoCover ? -1 : total - budget;
        CliqueSearch search(k, std::move(ordered), std::move(weight));
        const std::vector<int> set = search.heaviest(floor < -1 ? -1 : floor);
        if (set.empty() && floor >= 0)
            return {};
        std::vector<char> out(k, 0);
        for (int i : set)
            out[order[i]] = 1;
        Result result{0, {}};
        for (int i = 0; i < k; ++i)
            if (!out[i]) {
                result.cover.push_back(vertices[i]);
                result.cost += weight_[vertices[i]];
            }
        return result;
    }

    // The piece's breadth-first layers from a vertex: every edge joins two
    // vertices of one layer or of two layers next to each other.
    std::vector<std::vector<int>> layersFrom(int start)
    {
        std::vector<std::vector<int>> found(1, std::vector<int>{start});
        const int stamp = newStamp();
        mark_[start] = stamp;
        for (;;) {
            std::vector<int> next;
            for (int v : found.back())
                for (int u : adjacency_[v])
                    if (alive_[u] && mark_[u] != stamp) {
                        mark_[u] = stamp;
                        next.push_back(u);
                    }
            if (next.empty())
                return found;
            found.push_back(std::move(next));
        }
    }

    // The narrowest layers among those from the piece's first vertex and
    // from the vertices that end them, farthest away: a long thin piece's
    // layers from one end are narrow.
    std::vector<std::vector<int>> layers(const std::vector<int>& vertices)
    {
        const auto width = [](const std::vector<std::vector<int>>& found) {
            std::size_t widest = 0;
            for (const auto& l : found)
                widest = std::max(widest, l.size());
            return widest;
        };
        std::vector<std::vector<int>> best = layersFrom(vertices[0]);
        int start = best.back()[0];
        for (int round = 0; round < 2; ++round) {
            std::vector<std::vector<int>> found = layersFrom(start);
            start = found.back()[0];
            if (width(found) < width(best))
                best = std::move(found);
        }
        return best;
    }

    // The piece by a dynamic programme along an order of its vertices,
    // breadth first from one end: the frontier is the vertices taken whose
    // neighbours are not all taken yet, and for each independent subset of
    // it the heaviest set of the vertices taken so far that meets the
    // frontier in that subset. A vertex leaves the frontier with its last
    // neighbour. On a long thin piece the frontier stays narrow, and its
    // independent subsets few. False when the frontier grows wider than
    // kWidestFrontier or its subsets outgrow most.
    bool frontierCover(const std::vector<int>& vertices, std::size_t most, Result& result)
    {
        std::vector<int> order;
        for (const auto& l : layers(vertices))
            order.insert(order.end(), l.begin(), l.end());
        const int k = static_cast<int>(order.size());
        std::vector<int>& position = side_;
        for (int i = 0; i < k; ++i)
            position[order[i]] = i;
        std::vector<int> leaves(k);  // the step after which each vertex leaves the frontier
        for (int i = 0; i < k; ++i) {
            leaves[i] = i;
            for (int u : adjacency_[order[i]])
                if (alive_[u])
                    leaves[i] = std::max(leaves[i], position[u]);
        }
        std::vector<std::vector<int>> leaving(k);
        for (int i = 0; i < k; ++i)
            leaving[leaves[i]].push_back(i);
        int frontier = 0;
        for (int i = 0; i < k; ++i) {
            if (++frontier > kWidestFrontier) {
                for (int v : vertices)
                    side_[v] = -1;
                return false;
            }
            frontier -= static_cast<int>(leaving[i].size());
        }
        struct State {
            std::uint64_t set;  // of frontier slots
            Cost weight;
            std::uint32_t from;  // the state of the step before, with the vertex taken in the top bit
        };
        constexpr std::uint32_t kTaken = std::uint32_t{1} << 31;
        std::vector<State> states{{0, 0, 0}};
        std::vector<State> next;
        std::vector<std::vector<std::uint32_t>> trail(k);  // each step's states' from
        std::vector<int> slot(k, -1);
        std::uint64_t used = 0;
        std::size_t kept = 0;
        bool fits = true;
        for (int i = 0; i < k && fits; ++i) {
            const int v = order[i];
            slot[i] = __builtin_ctzll(~used);
            used |= std::uint64_t{1} << slot[i];
            std::uint64_t neighbours = 0;
            for (int u : adjacency_[v])
                if (alive_[u] && position[u] < i)
                    neighbours |= std::uint64_t{1} << slot[position[u]];
            std::uint64_t gone = 0;
            for (int j : leaving[i])
                gone |= std::uint64_t{1} << slot[j];
            next.clear();
            for (std::uint32_t s = 0; s < states.size(); ++s) {
                next.push_back({states[s].set & ~gone, states[s].weight, s});
                if ((states[s].set & neighbours) == 0)
                    next.push_back({(states[s].set | std::uint64_t{1} << slot[i]) & ~gone,
                                    states[s].weight + weight_[v], s | kTaken});
            }
            used &= ~gone;
            std::sort(next.begin(), next.end(), [](const State& a, const State& b) {
                return a.set != b.set ? a.set < b.set : a.weight > b.weight;
            });
            states.clear();
            for (const State& state : next)
                if (states.empty() || states.back().set != state.set)
                    states.push_back(state);
            kept += states.size();
            fits = kept <= most;
            trail[i].resize(states.size());
            for (std::size_t s = 0; s < states.size(); ++s)
                trail[i][s] = states[s].from;
        }
        for (int v : vertices)
            side_[v] = -1;
        if (!fits)
            return false;
        // The frontier is empty after the last step: one state, its set
        // read back step by step.
        const int stamp = newStamp();
        std::uint32_t at = 0;
        for (int i = k; i-- > 0;) {
            const std::uint32_t from = trail[i][at];
            if ((from & kTaken) != 0)
                mark_[order[i]] = stamp;
            at = from & ~kTaken;
        }
        result = Result{0, {}};
        for (int v : vertices)
            if (mark_[v] != stamp) {
                result.cover.push_back(v);
                result.cost += weight_[v];
            }
        return true;
    }

    // The lightest cover of the live edges among the vertices (one piece)
    // that weighs less than budget, or none (kNoCover). The graph is left
    // as it was found.
    Result search(const std::vector<int>& vertices, Cost budget)
    {
        if (bipartite(vertices)) {
            Result result = bipartiteCover(vertices);
            return result.cost < budget ? result : Result{};
        }
        if (Result thin; frontierCover(vertices, kMostFrontierStatesFirst, thin))
            return thin.cost < budget ? thin : Result{};
        if (forCliqueSearch(vertices)) {
            Result result = cliqueCover(vertices, budget);
            return result.cost < budget ? result : Result{};
        }
        // A piece of the whole graph is worth a longer programme before
        // the search.
        if (Result thin; budget == kNoCover && frontierCover(vertices, kMostFrontierStates, thin))
            return thin;
        Cost total = 0;
        for (int v : vertices)
            total += weight_[v];
        if (budget == kNoCover)
            budget = total + 1;
        return branch(vertices, budget);
    }

    // The piece reduced, bounded, split, and branched on.
    Result reduceAndSearch(const std::vector<int>& given, Result part, Cost budget)
    {
        const std::size_t mark = removed_.size();
        Result result;
        Cost lpBound = 0;
        const std::vector<int> rest = reduceAll(given, part, false, lpBound);
        if (part.cost < budget) {
            if (rest.empty()) {
                result = std::move(part);
            } else if (part.cost + std::max(lpBound, cliqueCoverBound(rest)) < budget) {
                result = searchPieces(pieces(rest), std::move(part), budget);
            }
        }
        restoreTo(mark);
        return result.cost < budget ? result : Result{};
    }

    // Each piece on its own, the smallest first; the budget of a piece is
    // what the others leave by their bounds.
    Result searchPieces(std::vector<std::vector<int>> parts, Result part, Cost budget)
    {
        std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
        std::vector<Cost> bounds;
        Cost boundsLeft = 0;
        for (const auto& p : parts) {
            bounds.push_back(cliqueCoverBound(p));
            boundsLeft += bounds.back();
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            boundsLeft -= bounds[i];
            const Result piece = search(parts[i], budget - part.cost - boundsLeft);
            if (piece.cost == kNoCover)
                return {};
            append(part, piece);
        }
        return part;
    }

    // Out of the cover with all its neighbours in, then in it: a vertex of
    // the largest degree, the heavier among equals.
    Result branch(const std::vector<int>& vertices, Cost budget)
    {
        int v = vertices[0];
        for (int u : vertices)
            if (degree_[u] > degree_[v] || (degree_[u] == degree_[v] && weight_[u] > weight_[v]))
                v = u;
        Result best;
        const std::size_t mark = removed_.size();
        Result out{0, {}};
        for (int u : adjacency_[v])
            if (alive_[u])
                take(u, out);
        remove(v);
        if (out.cost < budget) {
            Result found = reduceAndSearch(live(vertices), std::move(out), budget);
            if (found.cost < budget) {
                budget = found.cost;
                best = std::move(found);
            }
        }
        restoreTo(mark);
        Result in{0, {}};
        take(v, in);
        if (in.cost < budget) {
            Result found = reduceAndSearch(live(vertices), std::move(in), budget);
            if (found.cost < budget)
                best = std::move(found);
        }
        restoreTo(mark);
        return best;
    }
};

// The whole of standard input, read as numbers.
class Input {
public:
    Input()
    {
        char block[1 << 16];
        for (std::size_t got; (got = std::fread(block, 1, sizeof block, stdin)) > 0;)
            text_.append(block, got);
    }

    long long next()
    {
        while (at_ < text_.size() && (text_[at_] < '0' || text_[at_] > '9') && text_[at_] != '-')
            ++at_;
        bool negative = false;
        if (at_ < text_.size() && text_[at_] == '-') {
            negative = true;
            ++at_;
        }
        long long value = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
            value = value * 10 + (text_[at_++] - '0');
        return negative ? -value : value;
    }

private:
    std::string text_;
    std::size_t at_ = 0;
};

}  // namespace

int main()
{
    Input input;
    const int n = static_cast<int>(input.next());
    const long long m = input.next();
    std::vector<std::vector<int>> adjacency(n);
    for (long long i = 0; i < m; ++i) {
        const int u = static_cast<int>(input.next()) - 1;
        const int v = static_cast<int>(input.next()) - 1;
        adjacency[u].push_back(v);
        adjacency[v].push_back(u);
    }
    std::vector<Cost> weight(n);
    for (Cost& w : weight)
        w = input.next();
    std::vector<Cost> original = weight;

    Result best = Solver(n, std::move(adjacency), std::move(weight)).solve();
    std::sort(best.cover.begin(), best.cover.end());
    Cost cost = 0;
    for (int v : best.cover)
        cost += original[v];
    if (kDescending)
        std::reverse(best.cover.begin(), best.cover.end());
    std::string out = std::to_string(cost) + '\n';
    for (std::size_t i = 0; i < best.cover.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += std::to_string(best.cover[i] + 1);
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
}
