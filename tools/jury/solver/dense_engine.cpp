// A maximum-weight independent set of the piece as a maximum-weight clique
// of its complement, by branch and bound on bitsets.
//
// The vertices are renumbered once (the complement's degeneracy order, the
// core first) and every candidate set is one bitset in that numbering. At
// each node the candidates are covered by independent sets of the
// complement, greedily in that order, each set as high as the lowest
// residual weight among its members (a vertex heavier than that stays for
// the next sets): a clique meets each set at most once, so the vertices
// covered by the first k sets hold no clique heavier than the first k
// heights together. The search branches on the vertices in the reverse of
// the order they were covered in, and stops where the current weight plus
// that bound cannot beat the best clique found.
#include "engines.hpp"

#include "vertex_index.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <stdexcept>

namespace jury {

namespace {

using Word = std::uint64_t;
constexpr int kWordBits = 64;

// The largest piece the engine takes: its bitsets need N^2 / 8 bytes.
constexpr int kMaxDenseVertices = 16384;

// Search nodes between two calls of the progress tick.
constexpr std::uint64_t kNodesBetweenTicks = 4096;

// Search nodes between two readings of the clock: a node's colouring takes
// up to N^2 / 64 word operations, so on large pieces the clock is read at
// every node (a reading costs less than one row of the colouring).
constexpr unsigned nodesBetweenChecks(int n) { return n >= 1024 ? 1 : n >= 256 ? 16 : 256; }

// The complement's degeneracy order: repeatedly the vertex of least degree
// in the complement of what is left goes last, so the densest core comes
// first. Among k vertices left, a vertex's degree in the complement is
// k - 1 less its neighbours left in the piece, so that vertex is the one
// with the most: buckets by the piece's degrees, O(N + M) (the
// complement's own edges are up to N^2 / 2).
std::vector<int> degeneracyOrder(int n, const std::vector<std::vector<int>>& pieceNeighbours)
{
    std::vector<int> degree(at(n));
    std::vector<std::vector<int>> buckets(at(n));
    for (int v = 0; v < n; ++v) {
        degree[at(v)] = static_cast<int>(pieceNeighbours[at(v)].size());
        buckets[at(degree[at(v)])].push_back(v);
    }
    std::vector<bool> removed(at(n), false);
    std::vector<int> order(at(n));
    int highest = n - 1;
    for (int left = n; left > 0;) {
        while (buckets[at(highest)].empty())
            --highest;
        const int v = buckets[at(highest)].back();
        buckets[at(highest)].pop_back();
        if (removed[at(v)] || degree[at(v)] != highest)
            continue;  // an entry left from before its degree fell
        removed[at(v)] = true;
        order[at(--left)] = v;
        for (const int u : pieceNeighbours[at(v)])
            if (!removed[at(u)])
                buckets[at(--degree[at(u)])].push_back(u);
    }
    return order;
}

class CliqueSearch {
public:
    CliqueSearch(const Subgraph& piece, const EngineContext& context)
        : context_(context), check_(context.deadline, nodesBetweenChecks(piece.size())), n_(piece.size()), words_((at(n_) + kWordBits - 1) / kWordBits)
    {
        std::vector<std::vector<int>> neighbours(at(n_));
        for (const auto& [u, v] : piece.edges) {
            neighbours[at(u)].push_back(v);
            neighbours[at(v)].push_back(u);
        }
        original_ = degeneracyOrder(n_, neighbours);
        std::vector<int> position(at(n_));
        for (int i = 0; i < n_; ++i)
            position[at(original_[at(i)])] = i;
        levels_.reserve(at(n_) + 2);
        weights_.resize(at(n_));
        adjacency_.assign(at(n_) * words_, 0);
        for (int i = 0; i < n_; ++i) {
            weights_[at(i)] = piece.weights[at(original_[at(i)])];
            Word* row = this->row(i);
            std::fill(row, row + words_, ~Word{0});
            if (const int tail = n_ % kWordBits; tail != 0)
                row[words_ - 1] = (Word{1} << tail) - 1;
            row[at(i / kWordBits)] &= ~(Word{1} << (i % kWordBits));
            for (const int u : neighbours[at(original_[at(i)])]) {
                const int j = position[at(u)];
                row[at(j / kWordBits)] &= ~(Word{1} << (j % kWordBits));
            }
        }
    }

    // Starts from the independent set (piece numbers) as the clique to beat.
    void startFrom(const std::vector<int>& independent)
    {
        std::vector<int> position(at(n_));
        for (int i = 0; i < n_; ++i)
            position[at(original_[at(i)])] = i;
        best_.clear();
        bestWeight_ = 0;
        for (const int v : independent) {
            best_.push_back(position[at(v)]);
            bestWeight_ += weights_[at(position[at(v)])];
        }
    }

    // Searches to the end or the deadline; true when the best clique is
    // proven heaviest.
    bool run()
    {
        Level& root = level(0);
        root.candidates.assign(words_, 0);
        for (int i = 0; i < n_; ++i)
            root.candidates[at(i / kWordBits)] |= Word{1} << (i % kWordBits);
        rootBound_ = std::accumulate(weights_.begin(), weights_.end(), std::int64_t{0});
        expand(0, 0);
        finished_ = !stopped_;
        return finished_;
    }

    // The heaviest clique found, in piece numbers.
    [[nodiscard]] std::vector<int> best() const
    {
        std::vector<int> out;
        for (const int i : best_)
            out.push_back(original_[at(i)]);
        return out;
    }
    [[nodiscard]] std::int64_t bestWeight() const { return bestWeight_; }
    // No clique is heavier than this: the best found, or while the search
    // runs or once stopped, the bound on the root's branches not yet done.
    [[nodiscard]] std::int64_t upperBound() const { return finished_ ? bestWeight_ : std::max(bestWeight_, rootBound_); }

private:
    // The working memory of one depth of the search.
    struct Level {
        std::vector<Word> candidates;
        std::vector<int> order;  // the candidates worth branching on, in cover order
        std::vector<std::int64_t> bound;  // bound[k]: no clique of order[0..k] and the rest is heavier
    };

    Word* row(int i) { return adjacency_.data() + at(i) * words_; }

    // A depth's level; the ones made before stay where they are (the
    // levels are reserved for the deepest clique there can be).
    Level& level(int depth)
    {
        while (levels_.size() <= at(depth))
            levels_.push_back({std::vector<Word>(words_, 0), {}, {}});
        return levels_[at(depth)];
    }

    // Covers the candidates of the level by weighted independent sets;
    // keeps in order only the vertices whose bound beats `floor`.
    void colour(Level& l, std::int64_t floor)
    {
        l.order.clear();
        l.bound.clear();
        uncoloured_.assign(l.candidates.begin(), l.candidates.end());
        for (std::size_t w = 0; w < words_; ++w)
            for (Word bits = uncoloured_[w]; bits != 0; bits &= bits - 1)
                residual_[w * kWordBits + at(std::countr_zero(bits))] =
                    weights_[w * kWordBits + at(std::countr_zero(bits))];
        std::int64_t total = 0;
        std::size_t first = 0;
        for (;;) {
            while (first < words_ && uncoloured_[first] == 0)
                ++first;
            if (first == words_)
                break;
            // One independent set, lowest numbers first.
            members_.clear();
            open_.assign(uncoloured_.begin(), uncoloured_.end());
            std::int64_t height = INT64_MAX;
            for (std::size_t w = first; w < words_; ++w)
                while (open_[w] != 0) {
                    const int v = static_cast<int>(w) * kWordBits + std::countr_zero(open_[w]);
                    members_.push_back(v);
                    height = std::min(height, residual_[at(v)]);
                    const Word* adjacent = row(v);
                    open_[w] &= open_[w] - 1;
                    for (std::size_t x = w; x < words_; ++x)
                        open_[x] &= ~adjacent[x];
                }
            total += height;
            for (const int v : members_)
                if ((residual_[at(v)] -= height) == 0) {
                    uncoloured_[at(v / kWordBits)] &= ~(Word{1} << (v % kWordBits));
                    if (total > floor) {
                        l.order.push_back(v);
                        l.bound.push_back(total);
                    }
                }
        }
    }

    void expand(int depth, std::int64_t weight)
    {
        if (check_()) {
            stopped_ = true;
            return;
        }
        if (++nodes_ % kNodesBetweenTicks == 0)
            context_.tick();
        Level& here = level(depth);
        colour(here, bestWeight_ - weight);
        for (std::size_t k = here.order.size(); k-- > 0;) {
            if (weight + here.bound[k] <= bestWeight_ || stopped_)
                return;
            if (depth == 0 && here.bound[k] < rootBound_) {
                rootBound_ = here.bound[k];
                if (onBetter_)
                    onBetter_();
            }
            const int v = here.order[k];
            const std::int64_t with = weight + weights_[at(v)];
            clique_.push_back(v);
            Level& next = level(depth + 1);
            bool any = false;
            const Word* adjacent = row(v);
            for (std::size_t w = 0; w < words_; ++w)
                any |= (next.candidates[w] = here.candidates[w] & adjacent[w]) != 0;
            if (any)
                expand(depth + 1, with);
            else if (with > bestWeight_)
                improve(with);
            clique_.pop_back();
            here.candidates[at(v / kWordBits)] &= ~(Word{1} << (v % kWordBits));
        }
    }

    void improve(std::int64_t weight)
    {
        bestWeight_ = weight;
        best_ = clique_;
        if (onBetter_)
            onBetter_();
    }

public:
    // Called when the best clique or the bound on the rest improves.
    std::function<void()> onBetter_;

private:
    const EngineContext& context_;
    DeadlineCheck check_;
    int n_;
    std::size_t words_;
    std::vector<int> original_;  // original_[i]: the piece's vertex numbered i here
    std::vector<std::int64_t> weights_;
    std::vector<Word> adjacency_;  // the complement, words_ words a vertex
    std::vector<Level> levels_;
    std::vector<int> clique_;
    std::vector<int> best_;
    std::int64_t bestWeight_ = 0;
    std::int64_t rootBound_ = 0;
    bool stopped_ = false;
    bool finished_ = false;
    std::uint64_t nodes_ = 0;
    // Scratch space of colour().
    std::vector<Word> uncoloured_;
    std::vector<Word> open_;
    std::vector<int> members_;
    std::vector<std::int64_t> residual_ = std::vector<std::int64_t>(at(n_));
};

}  // namespace

std::vector<int> coverOutside(const Subgraph& piece, const std::vector<int>& independent)
{
    std::vector<bool> out(at(piece.size()), false);
    for (const int v : independent)
        if (v >= 0 && v < piece.size())
            out[at(v)] = true;
    std::vector<int> cover;
    for (int v = 0; v < piece.size(); ++v)
        if (!out[at(v)])
            cover.push_back(v);
    return cover;
}

PieceResult solveWithDense(const Subgraph& piece, const EngineContext& context)
{
    PieceResult result;
    const std::int64_t total = piece.totalWeight();
    result.lowerBound = relaxationBound(piece);
    result.upperBound = total;
    if (piece.size() > kMaxDenseVertices)
        return result;
    CliqueSearch search(piece, context);
    if (context.incumbent) {
        std::vector<int> independent;
        std::vector<bool> in(at(piece.size()), false);
        for (const int v : *context.incumbent)
            in[at(v)] = true;
        for (int v = 0; v < piece.size(); ++v)
            if (!in[at(v)])
                independent.push_back(v);
        search.startFrom(independent);
    }
    search.onBetter_ = [&] {
        context.report(std::max(result.lowerBound, total - search.upperBound()), total - search.bestWeight());
    };
    const bool proven = search.run();
    std::vector<int> independent = search.best();
    std::ranges::sort(independent);
    std::vector<int> cover = coverOutside(piece, independent);
    if (!coversEveryEdge(piece, cover))
        throw std::logic_error("the clique search returned a set that is not independent");
    result.upperBound = coverWeight(piece, cover);
    result.cover = std::move(cover);
    result.lowerBound = std::max(result.lowerBound, total - search.upperBound());
    result.proven = proven;
    if (proven)
        result.lowerBound = result.upperBound;
    return result;
}

}  // namespace jury
