#include "edge_weight_search.hpp"

#include "edge_lists.hpp"
#include "graph.hpp"
#include "vertex_index.hpp"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace jury {

namespace {

// Its tuning is EdgeSearchConfig: once an edge weighs on average
// forgetMeanPerVertex of the piece's vertex count, every weight is cut to
// forgetShare of itself (at least 1), so that old pressure fades (NuMVC's
// gamma and rho); covers larger than scanWholeCover pick the vertex to take
// out from samples random members, not from all of them (best from multiple
// selections); the search gives up after patiencePerVertex steps a vertex
// (at least leastPatience) in a row without a smaller cover.
class CoverSearch {
public:
    CoverSearch(const Subgraph& piece, std::uint64_t seed, const EdgeSearchConfig& config)
        : n_(piece.size()), edges_(piece.edges), incident_(n_, edges_), uncovered_(edges_.size()), cover_(index(n_)),
          forgetAt_(config.forgetMeanPerVertex * n_), random_(seed), config_(config)
    {
        weight_.assign(edges_.size(), 1);
        totalWeight_ = static_cast<std::int64_t>(edges_.size());
        in_.assign(index(n_), false);
        score_.assign(index(n_), 0);
        open_.assign(index(n_), true);
        age_.assign(index(n_), 0);
    }

    // Starts from the cover of everything outside the independent set.
    void start(const std::vector<int>& independent)
    {
        std::vector<bool> out(index(n_), false);
        for (const int v : independent)
            out[index(v)] = true;
        for (std::size_t e = 0; e < edges_.size(); ++e)
            uncovered_.insert(static_cast<int>(e));
        for (const auto& [u, v] : edges_) {
            ++score_[index(u)];
            ++score_[index(v)];
        }
        for (int v = 0; v < n_; ++v)
            if (!out[index(v)])
                add(v);
        keepBest();
    }

    // One step; the cover is one vertex short of the best once it covers
    // every edge.
    void step()
    {
        ++steps_;
        if (uncovered_.empty()) {
            keepBest();
            remove(highestScore(kNone));
            return;
        }
        if (!cover_.empty()) {  // empty only when the best cover was one vertex
            const int out = highestScore(lastAdded_);
            remove(out);
            open_[index(out)] = false;
            age_[index(out)] = steps_;
            openAround(out);
        }
        const int e = uncovered_[random_.next() % uncovered_.size()];
        const int in = endToAdd(edges_[index(e)]);
        add(in);
        age_[index(in)] = steps_;
        openAround(in);
        lastAdded_ = in;
        heavier();
    }

    [[nodiscard]] int bestCoverSize() const { return bestSize_; }

    // The independent set outside the best cover, ascending.
    [[nodiscard]] std::vector<int> bestSet() const
    {
        std::vector<int> set;
        for (int v = 0; v < n_; ++v)
            if (!best_[index(v)])
                set.push_back(v);
        return set;
    }

private:
    static constexpr int kNone = -1;

    // score_[v]: for v outside the cover the weight of its uncovered edges
    // (gained by adding it), for v inside minus the weight of the edges
    // only it covers (lost by taking it out).
    void add(int v)
    {
        in_[index(v)] = true;
        cover_.insert(v);
        score_[index(v)] = -score_[index(v)];
        for (const auto [u, e] : incident_[v])
            if (in_[index(u)]) {
                score_[index(u)] += weight_[index(e)];
            } else {
                score_[index(u)] -= weight_[index(e)];
                uncovered_.erase(e);
            }
    }

    void remove(int v)
    {
        in_[index(v)] = false;
        cover_.erase(v);
        score_[index(v)] = -score_[index(v)];
        for (const auto [u, e] : incident_[v])
            if (in_[index(u)]) {
                score_[index(u)] -= weight_[index(e)];
            } else {
                score_[index(u)] += weight_[index(e)];
                uncovered_.insert(e);
            }
    }

    // Whether a is the better vertex to move: the higher score, then the
    // one unmoved for longer.
    [[nodiscard]] bool better(int a, int b) const
    {
        return score_[index(a)] > score_[index(b)] || (score_[index(a)] == score_[index(b)] && age_[index(a)] < age_[index(b)]);
    }

    // The cover's vertex other than `besides` best taken out.
    int highestScore(int besides)
    {
        int found = kNone;
        const auto consider = [&](int v) {
            if (v != besides && (found == kNone || better(v, found)))
                found = v;
        };
        if (cover_.size() <= std::size_t(config_.scanWholeCover)) {
            for (const int v : cover_)
                consider(v);
        } else {
            for (int i = 0; i < config_.samples; ++i)
                consider(cover_[random_.next() % cover_.size()]);
        }
        return found == kNone ? cover_[0] : found;
    }

    // The end of an uncovered edge to put in: one whose surroundings
    // changed since it last left the cover, the better of two such.
    [[nodiscard]] int endToAdd(std::pair<int, int> edge) const
    {
        const auto [u, v] = edge;
        if (!open_[index(u)])
            return v;
        if (!open_[index(v)])
            return u;
        return better(u, v) ? u : v;
    }

    void openAround(int v)
    {
        for (const auto [u, e] : incident_[v])
            open_[index(u)] = true;
    }

    // Every uncovered edge one heavier; past the mean, all forget.
    void heavier()
    {
        for (const int e : uncovered_) {
            ++weight_[index(e)];
            ++score_[index(edges_[index(e)].first)];
            ++score_[index(edges_[index(e)].second)];
        }
        totalWeight_ += static_cast<std::int64_t>(uncovered_.size());
        if (static_cast<double>(totalWeight_) >= forgetAt_ * static_cast<double>(edges_.size()))
            forget();
    }

    void forget()
    {
        totalWeight_ = 0;
        for (auto& w : weight_) {
            w = std::max<std::int64_t>(1, static_cast<std::int64_t>(config_.forgetShare * static_cast<double>(w)));
            totalWeight_ += w;
        }
        std::fill(score_.begin(), score_.end(), 0);
        for (std::size_t e = 0; e < edges_.size(); ++e) {
            const auto [u, v] = edges_[e];
            if (in_[index(u)] && !in_[index(v)])
                score_[index(u)] -= weight_[e];
            else if (in_[index(v)] && !in_[index(u)])
                score_[index(v)] -= weight_[e];
            else if (!in_[index(u)] && !in_[index(v)]) {
                score_[index(u)] += weight_[e];
                score_[index(v)] += weight_[e];
            }
        }
    }

    void keepBest()
    {
        if (bestSize_ == kNone || static_cast<int>(cover_.size()) < bestSize_) {
            best_ = in_;
            bestSize_ = static_cast<int>(cover_.size());
        }
    }

    int n_;
    const std::vector<std::pair<int, int>>& edges_;  // the piece's, which outlives the search
    IncidenceLists incident_;
    std::vector<std::int64_t> weight_;
    std::int64_t totalWeight_ = 0;
    IndexedSet uncovered_;
    std::vector<bool> in_;
    IndexedSet cover_;
    std::vector<std::int64_t> score_;
    std::vector<bool> open_;  // may come in: its surroundings changed since it went out
    std::vector<std::uint64_t> age_;
    std::uint64_t steps_ = 0;
    int lastAdded_ = kNone;
    std::vector<bool> best_;
    int bestSize_ = kNone;
    double forgetAt_;
    SplitMix64 random_;
    EdgeSearchConfig config_;
};

}  // namespace

std::vector<int> edgeWeightSearchSet(const Subgraph& piece, const std::vector<int>& start, const Deadline& stopBy,
                                     std::uint64_t seed, int enough, const EdgeSearchConfig& config)
{
    if (static_cast<int>(start.size()) >= enough)
        return start;
    if (piece.edges.empty()) {
        std::vector<int> all(index(piece.size()));
        std::iota(all.begin(), all.end(), 0);
        return all;
    }
    CoverSearch search(piece, seed, config);
    search.start(start);
    DeadlineCheck stopped(stopBy, 256);
    const auto patience = static_cast<std::uint64_t>(std::max(config.leastPatience, config.patiencePerVertex * piece.size()));
    for (std::uint64_t idle = 0; idle < patience && piece.size() - search.bestCoverSize() < enough && !stopped();) {
        const int before = search.bestCoverSize();
        search.step();
        idle = search.bestCoverSize() < before ? 0 : idle + 1;
    }
    return search.bestSet();
}

}  // namespace jury
