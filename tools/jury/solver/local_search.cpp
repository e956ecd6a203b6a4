// Iterated local search for a maximum-weight independent set S. Each vertex
// keeps the weight of its neighbours in S; a vertex outside S heavier than
// that goes in and pushes them out (an improving swap), and a vertex with
// no neighbour in S goes in for free. A round forces a random outside
// vertex in, fills and improves, and keeps the result unless it is lighter
// than where the round began.
#include "local_search.hpp"

#include "adjacency.hpp"
#include "graph.hpp"
#include "vertex_index.hpp"

#include <algorithm>
#include <numeric>

namespace jury {

namespace {

class IndependentSetSearch {
public:
    IndependentSetSearch(const Subgraph& piece, std::uint64_t seed)
        : n_(piece.size()),
          weights_(piece.weights),
          neighbours_(piece),
          in_(index(n_), false),
          around_(index(n_), 0),
          random_(seed)
    {
    }

    // Greedy by weight over (degree + 1), then improving swaps.
    void start()
    {
        std::vector<int> order(index(n_));
        std::iota(order.begin(), order.end(), 0);
        std::ranges::sort(order, [this](int a, int b) {
            return weights_[index(a)] * static_cast<std::int64_t>(neighbours_[index(b)].size() + 1) >
                   weights_[index(b)] * static_cast<std::int64_t>(neighbours_[index(a)].size() + 1);
        });
        for (const int v : order)
            if (!in_[index(v)] && around_[index(v)] == 0)
                insert(v);
        improve();
        keepBest();
    }

    // One perturbation and the improvement after it; false when it found
    // nothing heavier than the best.
    bool round()
    {
        const std::vector<bool> before = in_;
        const std::int64_t beforeWeight = weight_;
        const int forced = static_cast<int>(random_.next() % static_cast<std::uint64_t>(n_));
        if (in_[index(forced)])
            return false;
        force(forced);
        // Fill with the free vertices, from a random start.
        const int from = static_cast<int>(random_.next() % static_cast<std::uint64_t>(n_));
        for (int i = 0; i < n_; ++i) {
            const int v = (from + i) % n_;
            if (!in_[index(v)] && around_[index(v)] == 0)
                insert(v);
        }
        improve();
        const bool better = weight_ > bestWeight_;
        if (better)
            keepBest();
        else if (weight_ < beforeWeight)
            restore(before);
        return better;
    }

    [[nodiscard]] const std::vector<bool>& best() const { return best_; }

private:
    void insert(int v)
    {
        in_[index(v)] = true;
        weight_ += weights_[index(v)];
        for (const int u : neighbours_[index(v)])
            around_[index(u)] += weights_[index(v)];
    }

    void remove(int v)
    {
        in_[index(v)] = false;
        weight_ -= weights_[index(v)];
        for (const int u : neighbours_[index(v)])
            around_[index(u)] -= weights_[index(v)];
    }

    // v in, its neighbours out.
    void force(int v)
    {
        for (const int u : neighbours_[index(v)])
            if (in_[index(u)])
                remove(u);
        insert(v);
    }

    // Improving swaps and free insertions until none is left.
    void improve()
    {
        for (bool changed = true; changed;) {
            changed = false;
            for (int v = 0; v < n_; ++v)
                if (!in_[index(v)] && weights_[index(v)] > around_[index(v)]) {
                    force(v);
                    changed = true;
                }
        }
    }

    void restore(const std::vector<bool>& set)
    {
        for (int v = 0; v < n_; ++v)
            if (in_[index(v)] && !set[index(v)])
                remove(v);
        for (int v = 0; v < n_; ++v)
            if (!in_[index(v)] && set[index(v)])
                insert(v);
    }

    void keepBest()
    {
        best_ = in_;
        bestWeight_ = weight_;
    }

    int n_;
    std::vector<std::int64_t> weights_;
    Adjacency neighbours_;
    std::vector<bool> in_;
    std::vector<std::int64_t> around_;  // the weight of each vertex's neighbours in S
    std::int64_t weight_ = 0;
    std::vector<bool> best_;
    std::int64_t bestWeight_ = 0;
    SplitMix64 random_;
};

}  // namespace

std::vector<int> localSearchCover(const Subgraph& piece, const Deadline& deadline, std::uint64_t seed,
                                  const FirstCoverConfig& config)
{
    const int n = piece.size();
    std::vector<int> cover;
    if (n == 0)
        return cover;
    IndependentSetSearch search(piece, seed);
    search.start();
    // Rounds in a row without a heavier set before the search gives up.
    const int patience = std::max(config.leastPatience, config.patiencePerVertex * n);
    DeadlineCheck check(deadline, 16);
    for (int idle = 0; idle < patience && !check();)
        idle = search.round() ? 0 : idle + 1;
    for (int v = 0; v < n; ++v)
        if (!search.best()[index(v)])
            cover.push_back(v);
    return cover;
}

}  // namespace jury
