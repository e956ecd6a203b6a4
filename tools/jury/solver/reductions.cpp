#include "reductions.hpp"

#include "max_flow.hpp"
#include "vertex_index.hpp"

#include <algorithm>
#include <numeric>

namespace jury {

namespace {

// The reductions' working state over the whole graph in local numbers
// (vertex v is v - 1): which vertices are still undecided, their degree
// among the undecided, and which went in the cover.
class Reducer {
public:
    explicit Reducer(const Graph& graph)
        : neighbours_(index(graph.vertexCount)),
          weights_(graph.weights),
          degree_(index(graph.vertexCount), 0),
          undecided_(index(graph.vertexCount), true),
          inCover_(index(graph.vertexCount), false)
    {
        for (const auto& [u, v] : graph.edges) {
            neighbours_[index(u - 1)].push_back(v - 1);
            neighbours_[index(v - 1)].push_back(u - 1);
        }
        for (std::size_t v = 0; v < neighbours_.size(); ++v)
            degree_[v] = static_cast<int>(neighbours_[v].size());
    }

    void takeNonPositive()
    {
        for (int v = 0; v < count(); ++v)
            if (weights_[index(v)] <= 0)
                decide(v, true);
    }

    // Isolated vertices out, and the degree-one rule, until neither applies.
    void applyDegreeRules()
    {
        std::vector<int> pending(index(count()));
        std::iota(pending.begin(), pending.end(), 0);
        pending_ = std::move(pending);
        while (!pending_.empty()) {
            const int u = pending_.back();
            pending_.pop_back();
            if (!undecided_[index(u)])
                continue;
            if (degree_[index(u)] == 0) {
                decide(u, false);
            } else if (degree_[index(u)] == 1) {
                const int v = undecidedNeighbour(u);
                if (weights_[index(u)] >= weights_[index(v)])
                    decide(v, true);  // u is left isolated and goes next
            }
        }
    }

    // Fixes what the half-integral LP optimum makes integral; false when
    // every undecided vertex is at 1/2, or the deadline came first.
    bool applyRelaxation(const Deadline& deadline)
    {
        std::vector<int> keep;
        for (int v = 0; v < count(); ++v)
            if (undecided_[index(v)])
                keep.push_back(v);
        const Subgraph rest = piece(keep);
        const std::optional<std::vector<int>> relaxation = halfIntegralRelaxation(rest, deadline);
        if (!relaxation) {
            interrupted_ = true;
            return false;
        }
        const std::vector<int>& x = *relaxation;
        bool fixed = false;
        for (std::size_t i = 0; i < keep.size(); ++i)
            if (x[i] != 1) {
                decide(keep[i], x[i] == 2);
                fixed = true;
            }
        return fixed;
    }

    [[nodiscard]] Kernel result() const
    {
        Kernel kernel;
        for (int v = 0; v < count(); ++v)
            if (inCover_[index(v)]) {
                kernel.forcedIn.push_back(v + 1);
                kernel.forcedWeight += weights_[index(v)];
            }
        for (const auto& members : undecidedComponents())
            kernel.components.push_back(piece(members));
        kernel.complete = !interrupted_;
        return kernel;
    }

private:
    [[nodiscard]] int count() const { return static_cast<int>(weights_.size()); }

    int undecidedNeighbour(int u) const
    {
        const auto& list = neighbours_[index(u)];
        return *std::ranges::find_if(list, [this](int v) { return undecided_[index(v)]; });
    }

    void decide(int v, bool cover)
    {
        undecided_[index(v)] = false;
        inCover_[index(v)] = cover;
        for (const int x : neighbours_[index(v)])
            if (undecided_[index(x)]) {
                --degree_[index(x)];
                pending_.push_back(x);
            }
    }

    // The undecided vertices in connected pieces, each ascending.
    [[nodiscard]] std::vector<std::vector<int>> undecidedComponents() const
    {
        std::vector<bool> seen(index(count()), false);
        std::vector<std::vector<int>> out;
        for (int start = 0; start < count(); ++start) {
            if (!undecided_[index(start)] || seen[index(start)])
                continue;
            std::vector<int> members{start};
            seen[index(start)] = true;
            for (std::size_t i = 0; i < members.size(); ++i)
                for (const int x : neighbours_[index(members[i])])
                    if (undecided_[index(x)] && !seen[index(x)]) {
                        seen[index(x)] = true;
                        members.push_back(x);
                    }
            std::ranges::sort(members);
            out.push_back(std::move(members));
        }
        return out;
    }

    // The subgraph induced by undecided local vertices (ascending).
    [[nodiscard]] Subgraph piece(const std::vector<int>& members) const
    {
        std::vector<int> local(index(count()), -1);
        Subgraph out;
        for (const int v : members) {
            local[index(v)] = out.size();
            out.vertices.push_back(v + 1);
            out.weights.push_back(weights_[index(v)]);
        }
        for (const int u : members)
            for (const int v : neighbours_[index(u)])
                if (u < v && local[index(v)] >= 0)
                    out.edges.emplace_back(local[index(u)], local[index(v)]);
        std::ranges::sort(out.edges);
        return out;
    }

    std::vector<std::vector<int>> neighbours_;
    std::vector<std::int64_t> weights_;
    std::vector<int> degree_;
    std::vector<bool> undecided_;
    std::vector<bool> inCover_;
    std::vector<int> pending_;  // vertices whose degree changed
    bool interrupted_ = false;  // the deadline cut the LP short
};

}  // namespace

bool coversEveryEdge(const Subgraph& piece, const std::vector<int>& cover)
{
    std::vector<bool> in(static_cast<std::size_t>(piece.size()), false);
    for (const int v : cover) {
        if (v < 0 || v >= piece.size())
            return false;
        in[static_cast<std::size_t>(v)] = true;
    }
    return std::ranges::all_of(piece.edges, [&in](const auto& e) {
        return in[static_cast<std::size_t>(e.first)] || in[static_cast<std::size_t>(e.second)];
    });
}

std::int64_t coverWeight(const Subgraph& piece, const std::vector<int>& cover)
{
    std::int64_t sum = 0;
    for (const int v : cover)
        sum += piece.weights[static_cast<std::size_t>(v)];
    return sum;
}

std::int64_t relaxationBound(const Subgraph& piece) { return (piece.totalWeight() + 1) / 2; }

std::int64_t edgePackingBound(const Subgraph& piece)
{
    std::vector<std::int64_t> left = piece.weights;
    std::int64_t bound = 0;
    for (const auto& [u, v] : piece.edges) {
        const std::int64_t share = std::min(left[index(u)], left[index(v)]);
        left[index(u)] -= share;
        left[index(v)] -= share;
        bound += share;
    }
    return bound;
}

std::vector<int> halfIntegralRelaxation(const Subgraph& piece)
{
    return *halfIntegralRelaxation(piece, Deadline::never());
}

std::optional<std::vector<int>> halfIntegralRelaxation(const Subgraph& piece, const Deadline& deadline)
{
    // Node i is the left copy of vertex i, n + i its right copy.
    const int n = piece.size();
    const int source = 2 * n;
    const int sink = 2 * n + 1;
    const std::int64_t unbounded = piece.totalWeight() + 1;
    FlowNetwork network(2 * n + 2);
    for (int i = 0; i < n; ++i) {
        network.addArc(source, i, piece.weights[index(i)]);
        network.addArc(n + i, sink, piece.weights[index(i)]);
    }
    for (const auto& [u, v] : piece.edges) {
        network.addArc(u, n + v, unbounded);
        network.addArc(v, n + u, unbounded);
    }
    if (!network.maxFlow(source, sink, deadline))
        return std::nullopt;
    const std::vector<bool> side = network.sourceSide(source);
    // A copy is in the double cover's minimum cover when its arc is cut:
    // the left copy off the source side, the right copy on it.
    std::vector<int> x(index(n));
    for (int i = 0; i < n; ++i)
        x[index(i)] = (side[index(i)] ? 0 : 1) + (side[index(n + i)] ? 1 : 0);
    return x;
}

Kernel reduce(const Graph& graph, const Deadline& deadline)
{
    Reducer reducer(graph);
    reducer.takeNonPositive();
    do
        reducer.applyDegreeRules();
    while (reducer.applyRelaxation(deadline));
    return reducer.result();
}

}  // namespace jury
