#include "layer_dp.hpp"

#include "adjacency.hpp"
#include "max_flow.hpp"
#include "vertex_index.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>

namespace jury {

namespace {


// Each vertex's distance from start (the piece is connected).
std::vector<int> distances(const Adjacency& adjacent, int start)
{
    std::vector<int> distance(adjacent.size(), -1);
    std::vector<int> queue{start};
    distance[index(start)] = 0;
    for (std::size_t i = 0; i < queue.size(); ++i)
        for (const int x : adjacent[index(queue[i])])
            if (distance[index(x)] < 0) {
                distance[index(x)] = distance[index(queue[i])] + 1;
                queue.push_back(x);
            }
    return distance;
}

constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min() / 4;

// One layer of the programme: its vertices, and for each subset S (bit i
// for vertices[i]) the best weight of an independent set of the layers so
// far whose part in this layer is S, kNone when S is not independent.
struct Layer {
    std::vector<int> vertices;
    std::vector<std::uint32_t> previousNeighbours;  // bit mask in the layer before, per subset
    std::vector<std::int64_t> best;
};

// For each U, the largest best[T] over the subsets T of U.
std::vector<std::int64_t> subsetMaxima(const std::vector<std::int64_t>& best, int bits)
{
    std::vector<std::int64_t> f = best;
    for (int b = 0; b < bits; ++b)
        for (std::size_t u = 0; u < f.size(); ++u)
            if ((u >> b) & 1U)
                f[u] = std::max(f[u], f[u ^ (std::size_t{1} << b)]);
    return f;
}

}  // namespace

std::optional<std::vector<int>> layeredOptimum(const Subgraph& piece) { return layeredOptimum(piece, Adjacency(piece)); }

std::optional<std::vector<int>> layeredOptimum(const Subgraph& piece, const Adjacency& adjacent)
{
    if (piece.size() == 0)
        return std::vector<int>{};
    // Two sweeps: the farthest vertex from vertex 0 is near one end.
    const std::vector<int> first = distances(adjacent, 0);
    const int end = static_cast<int>(std::ranges::max_element(first) - first.begin());
    // The layers from any vertex number at most twice the farthest distance
    // from vertex 0, plus one: too few for the piece, no second sweep.
    if (piece.size() > kWidestLayer * (2 * first[index(end)] + 1))
        return std::nullopt;
    const std::vector<int> distance = distances(adjacent, end);
    const int depth = *std::ranges::max_element(distance) + 1;
    std::vector<Layer> layers(index(depth));
    for (int v = 0; v < piece.size(); ++v)
        layers[index(distance[index(v)])].vertices.push_back(v);
    std::size_t subsets = 0;
    for (const Layer& layer : layers) {
        if (layer.vertices.size() > index(kWidestLayer))
            return std::nullopt;
        subsets += std::size_t{1} << layer.vertices.size();
    }
    if (subsets > kMostLayerSubsets)
        return std::nullopt;

    std::vector<int> position(index(piece.size()));
    for (const Layer& layer : layers)
        for (std::size_t i = 0; i < layer.vertices.size(); ++i)
            position[index(layer.vertices[i])] = static_cast<int>(i);
    std::vector<std::int64_t> previousMaxima;
    for (int d = 0; d < depth; ++d) {
        Layer& layer = layers[index(d)];
        const std::size_t k = layer.vertices.size();
        std::vector<std::uint32_t> inside(k, 0), before(k, 0);
        for (std::size_t i = 0; i < k; ++i)
            for (const int x : adjacent[index(layer.vertices[i])]) {
                const auto bit = std::uint32_t{1} << position[index(x)];
                if (distance[index(x)] == d)
                    inside[i] |= bit;
                else if (distance[index(x)] == d - 1)
                    before[i] |= bit;
            }
        const std::size_t count = std::size_t{1} << k;
        layer.best.assign(count, kNone);
        layer.previousNeighbours.assign(count, 0);
        std::vector<std::int64_t> weight(count, 0);
        std::vector<std::uint32_t> insideOf(count, 0);
        layer.best[0] = 0;
        const std::uint32_t previousAll =
            d == 0 ? 0 : static_cast<std::uint32_t>((std::size_t{1} << layers[index(d - 1)].vertices.size()) - 1);
        for (std::size_t s = 1; s < count; ++s) {
            const auto low = static_cast<std::size_t>(std::countr_zero(s));
            const std::size_t rest = s & (s - 1);
            weight[s] = weight[rest] + piece.weights[index(layer.vertices[low])];
            insideOf[s] = insideOf[rest] | inside[low];
            layer.previousNeighbours[s] = layer.previousNeighbours[rest] | before[low];
            if (layer.best[rest] != kNone && (insideOf[rest] & (std::uint32_t{1} << low)) == 0)
                layer.best[s] = weight[s];
        }
        if (d > 0)
            for (std::size_t s = 0; s < count; ++s)
                if (layer.best[s] != kNone)
                    layer.best[s] += previousMaxima[previousAll & ~layer.previousNeighbours[s]];
        previousMaxima = subsetMaxima(layer.best, static_cast<int>(k));
    }

    // Back from the last layer: its best subset, then in each layer before
    // the best subset apart from the one chosen after it.
    std::vector<int> set;
    auto allowed = static_cast<std::uint32_t>((std::size_t{1} << layers.back().vertices.size()) - 1);
    for (int d = depth - 1; d >= 0; --d) {
        const Layer& layer = layers[index(d)];
        std::uint32_t chosen = 0;
        for (std::uint32_t t = allowed;; t = (t - 1) & allowed) {
            if (layer.best[t] > layer.best[chosen])
                chosen = t;
            if (t == 0)
                break;
        }
        for (std::size_t i = 0; i < layer.vertices.size(); ++i)
            if ((chosen >> i) & 1U)
                set.push_back(layer.vertices[i]);
        if (d > 0)
            allowed = static_cast<std::uint32_t>((std::size_t{1} << layers[index(d - 1)].vertices.size()) - 1) &
                      ~layer.previousNeighbours[chosen];
    }
    std::ranges::sort(set);
    return set;
}

std::optional<std::vector<int>> bipartiteOptimum(const Subgraph& piece) { return bipartiteOptimum(piece, Adjacency(piece)); }

std::optional<std::vector<int>> bipartiteOptimum(const Subgraph& piece, const Adjacency& adjacent)
{
    std::vector<int> side(index(piece.size()), -1);
    for (int start = 0; start < piece.size(); ++start) {
        if (side[index(start)] >= 0)
            continue;
        side[index(start)] = 0;
        std::vector<int> queue{start};
        for (std::size_t i = 0; i < queue.size(); ++i)
            for (const int x : adjacent[index(queue[i])]) {
                if (side[index(x)] < 0) {
                    side[index(x)] = 1 - side[index(queue[i])];
                    queue.push_back(x);
                } else if (side[index(x)] == side[index(queue[i])]) {
                    return std::nullopt;
                }
            }
    }
    // Source to each left vertex and each right vertex to the sink at its
    // weight, left to right unbounded: a minimum cut is a minimum cover.
    const int source = piece.size();
    const int sink = piece.size() + 1;
    FlowNetwork network(piece.size() + 2);
    for (int v = 0; v < piece.size(); ++v) {
        if (side[index(v)] == 0)
            network.addArc(source, v, piece.weights[index(v)]);
        else
            network.addArc(v, sink, piece.weights[index(v)]);
    }
    const std::int64_t unbounded = piece.totalWeight() + 1;
    for (const auto& [u, v] : piece.edges)
        network.addArc(side[index(u)] == 0 ? u : v, side[index(u)] == 0 ? v : u, unbounded);
    network.maxFlow(source, sink);
    const std::vector<bool> reached = network.sourceSide(source);
    // In the cover: left vertices cut off from the source, right ones it reaches.
    std::vector<int> set;
    for (int v = 0; v < piece.size(); ++v)
        if (reached[index(v)] == (side[index(v)] == 0))
            set.push_back(v);
    return set;
}

CliquePartition cliquePartition(const Subgraph& piece)
{
    const Adjacency adjacent(piece);
    std::vector<int> order(index(piece.size()));
    std::iota(order.begin(), order.end(), 0);
    // Heaviest first, so a clique's first vertex is its heaviest; among
    // equals the fewest neighbours first, each joining the largest clique
    // it can: with unit weights on PACE's vc-exact_131 (2965 vertices left,
    // most in triangles) 1063 cliques, where the vertices in their own
    // order, each joining the first clique it can, made 1219.
    std::ranges::stable_sort(order, [&](int a, int b) {
        return std::pair{-piece.weights[index(a)], adjacent[index(a)].size()} <
               std::pair{-piece.weights[index(b)], adjacent[index(b)].size()};
    });
    CliquePartition partition;
    partition.cliqueOf.assign(index(piece.size()), -1);
    std::vector<int> seen;  // per clique: neighbours of the current vertex in it
    std::vector<int> touched;
    for (const int v : order) {
        int joined = -1;
        for (const int x : adjacent[index(v)])
            if (const int c = partition.cliqueOf[index(x)]; c >= 0) {
                if (seen[index(c)]++ == 0)
                    touched.push_back(c);
                if (seen[index(c)] == static_cast<int>(partition.cliques[index(c)].size()) &&
                    (joined < 0 || partition.cliques[index(c)].size() > partition.cliques[index(joined)].size()))
                    joined = c;
            }
        for (const int c : touched)
            seen[index(c)] = 0;
        touched.clear();
        if (joined < 0) {
            joined = static_cast<int>(partition.cliques.size());
            partition.cliques.emplace_back();
            seen.push_back(0);
            partition.bound += piece.weights[index(v)];
        }
        partition.cliqueOf[index(v)] = joined;
        partition.cliques[index(joined)].push_back(v);
    }
    return partition;
}

std::int64_t cliquePartitionBound(const Subgraph& piece) { return cliquePartition(piece).bound; }

namespace {

// Kuhn's augmenting path from left copy v, iteratively: mateOfRight[u] is
// the left copy matched to right copy u.
// Each step taken counts against steps; false also when they run out.
bool augmentFrom(int v, const Adjacency& adjacent, std::vector<int>& mateOfRight, std::vector<int>& seen, int stamp,
                 std::int64_t& steps)
{
    struct Frame {
        int vertex;
        std::size_t next;
    };
    std::vector<Frame> stack{{v, 0}};
    std::vector<int> through;  // the right copies on the path, one a frame
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto around = adjacent[index(top.vertex)];
        if (top.next == around.size()) {
            stack.pop_back();
            if (!through.empty())
                through.pop_back();
            continue;
        }
        if (--steps < 0)
            return false;
        const int u = around[top.next++];
        if (seen[index(u)] == stamp)
            continue;
        seen[index(u)] = stamp;
        if (mateOfRight[index(u)] < 0) {
            // Flip the path: each frame's vertex takes the right copy it went through.
            through.push_back(u);
            for (std::size_t i = 0; i < stack.size(); ++i)
                mateOfRight[index(through[i])] = stack[i].vertex;
            return true;
        }
        through.push_back(u);
        stack.push_back({mateOfRight[index(u)], 0});
    }
    return false;
}

}  // namespace

std::vector<int> doubleCoverMatching(const Subgraph& piece, const std::vector<int>* start)
{
    const Adjacency adjacent(piece);
    const int n = piece.size();
    std::vector<int> mateOfRight(index(n), -1);
    std::vector<bool> matched(index(n), false);
    // What start matches, where it is a matching; then greedily; then by
    // augmenting paths.
    if (start != nullptr)
        for (int v = 0; v < n; ++v)
            if (const int u = (*start)[index(v)]; u >= 0 && mateOfRight[index(u)] < 0 &&
                                               std::ranges::find(adjacent[index(v)], u) != adjacent[index(v)].end()) {
                mateOfRight[index(u)] = v;
                matched[index(v)] = true;
            }
    for (int v = 0; v < n; ++v)
        if (!matched[index(v)])
            for (const int u : adjacent[index(v)])
                if (mateOfRight[index(u)] < 0) {
                    mateOfRight[index(u)] = v;
                    matched[index(v)] = true;
                    break;
                }
    // What a search that found no path saw cannot lead to one until a later
    // search changes the matching: the marks stay until then. The steps
    // stop a search on a piece far from matched at about 8 passes over it.
    std::vector<int> seen(index(n), 0);
    std::int64_t steps = 16 * static_cast<std::int64_t>(piece.edges.size()) + n;
    for (int v = 0, stamp = 1; v < n && steps > 0; ++v)
        if (!matched[index(v)] && augmentFrom(v, adjacent, mateOfRight, seen, stamp, steps))
            ++stamp;
    std::vector<int> next(index(n), -1);  // the neighbour each vertex's left copy is matched to
    for (int u = 0; u < n; ++u)
        if (mateOfRight[index(u)] >= 0)
            next[index(mateOfRight[index(u)])] = u;
    return next;
}

std::vector<int> matchingWithin(const std::vector<int>& partVertices, const std::vector<int>& matching)
{
    std::vector<int> local(matching.size(), -1);
    for (std::size_t i = 0; i < partVertices.size(); ++i)
        local[index(partVertices[i])] = static_cast<int>(i);
    std::vector<int> within(partVertices.size(), -1);
    for (std::size_t i = 0; i < partVertices.size(); ++i)
        if (const int mate = matching[index(partVertices[i])]; mate >= 0)
            within[i] = local[index(mate)];
    return within;
}

std::optional<std::int64_t> pathAndCycleBound(const Subgraph& piece, const std::vector<int>& next)
{
    if (piece.size() == 0 ||
        !std::ranges::all_of(piece.weights, [&piece](std::int64_t w) { return w == piece.weights[0]; }))
        return std::nullopt;
    const int n = piece.size();
    // Each vertex has at most one successor (next) and one predecessor:
    // paths and cycles. Paths from their starts (no predecessor), then
    // what is left is cycles.
    std::vector<bool> hasPredecessor(index(n), false);
    for (int v = 0; v < n; ++v)
        if (next[index(v)] >= 0)
            hasPredecessor[index(next[index(v)])] = true;
    std::vector<bool> done(index(n), false);
    std::int64_t count = 0;
    for (int v = 0; v < n; ++v)
        if (!hasPredecessor[index(v)]) {
            std::int64_t length = 0;
            for (int x = v; x >= 0 && !done[index(x)]; x = next[index(x)]) {
                done[index(x)] = true;
                ++length;
            }
            count += (length + 1) / 2;
        }
    for (int v = 0; v < n; ++v)
        if (!done[index(v)]) {
            std::int64_t length = 0;
            for (int x = v; !done[index(x)]; x = next[index(x)]) {
                done[index(x)] = true;
                ++length;
            }
            count += length / 2;
        }
    return count * piece.weights[0];
}

}  // namespace jury
