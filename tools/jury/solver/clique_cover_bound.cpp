#include "clique_cover_bound.hpp"

#include "adjacency.hpp"
#include "layer_dp.hpp"
#include "vertex_index.hpp"

#include <algorithm>
#include <numeric>
#include <optional>

namespace jury {

namespace {

// Cliques larger than this are not tried as a group's first clique: each
// of its vertices is one propagation.
constexpr std::size_t kLargestFirstClique = 4;

// Unit propagation over the cliques of a partition not yet in a group.
class Propagation {
public:
    Propagation(const Subgraph& piece, const CliquePartition& partition)
        : adjacent_(piece), partition_(partition), used_(partition.cliques.size(), false),
          removedBy_(at(piece.size()), -1), vertexStamp_(at(piece.size()), 0),
          cliqueStamp_(partition.cliques.size(), 0), live_(partition.cliques.size(), 0),
          satisfied_(partition.cliques.size(), false), inGroup_(partition.cliques.size(), 0)
    {
    }

    [[nodiscard]] bool used(int clique) const { return used_[at(clique)]; }
    void use(int clique) { used_[at(clique)] = true; }
    [[nodiscard]] bool exhausted() const { return budget_ <= 0; }
    void setBudget(std::int64_t budget) { budget_ = budget; }

    // With v taken: the cliques a conflict traces back to (v's own among
    // them), or nullopt when the propagation ends without one.
    std::optional<std::vector<int>> conflictFrom(int v)
    {
        ++stamp_;
        pending_.clear();
        force(v);
        while (!pending_.empty()) {
            const int clique = pending_.back();
            pending_.pop_back();
            if (satisfied_[at(clique)])
                continue;
            if (live_[at(clique)] == 0)
                return trace(clique);
            const auto& members = partition_.cliques[at(clique)];
            force(*std::ranges::find_if(members, [this](int x) { return !removed(x); }));
            if (budget_ <= 0)
                return std::nullopt;
        }
        return std::nullopt;
    }

private:
    [[nodiscard]] bool removed(int x) const { return vertexStamp_[at(x)] == stamp_ && removedBy_[at(x)] >= 0; }

    // The clique's state in this propagation, made fresh on first sight.
    void touch(int clique)
    {
        if (cliqueStamp_[at(clique)] != stamp_) {
            cliqueStamp_[at(clique)] = stamp_;
            live_[at(clique)] = static_cast<int>(partition_.cliques[at(clique)].size());
            satisfied_[at(clique)] = false;
        }
    }

    // x joins the set: its clique is met, its neighbours go.
    void force(int x)
    {
        const int own = partition_.cliqueOf[at(x)];
        touch(own);
        satisfied_[at(own)] = true;
        vertexStamp_[at(x)] = stamp_;
        removedBy_[at(x)] = -1;
        const auto around = adjacent_[at(x)];
        budget_ -= static_cast<std::int64_t>(around.size()) + 1;
        for (const int y : around) {
            const int clique = partition_.cliqueOf[at(y)];
            if (used_[at(clique)] || (vertexStamp_[at(y)] == stamp_))
                continue;
            touch(clique);
            vertexStamp_[at(y)] = stamp_;
            removedBy_[at(y)] = x;
            if (!satisfied_[at(clique)] && --live_[at(clique)] <= 1)
                pending_.push_back(clique);
        }
    }

    // The cliques whose vertices' removals led to the empty one.
    std::vector<int> trace(int empty)
    {
        ++groupStamp_;
        std::vector<int> group{empty};
        inGroup_[at(empty)] = groupStamp_;
        for (std::size_t i = 0; i < group.size(); ++i)
            for (const int x : partition_.cliques[at(group[i])]) {
                if (!removed(x))
                    continue;
                const int by = partition_.cliqueOf[at(removedBy_[at(x)])];
                if (inGroup_[at(by)] != groupStamp_) {
                    inGroup_[at(by)] = groupStamp_;
                    group.push_back(by);
                }
            }
        return group;
    }

    Adjacency adjacent_;
    const CliquePartition& partition_;
    std::vector<bool> used_;
    std::vector<int> removedBy_;  // in this propagation: the vertex taken that removed it, -1 if taken
    std::vector<int> vertexStamp_;
    std::vector<int> cliqueStamp_;
    std::vector<int> live_;  // in this propagation: the clique's vertices not removed
    std::vector<bool> satisfied_;
    std::vector<int> inGroup_;
    std::vector<int> pending_;
    int stamp_ = 0;
    int groupStamp_ = 0;
    std::int64_t budget_ = 0;
};

}  // namespace

std::int64_t cliqueCoverBound(const Subgraph& piece, std::int64_t budget)
{
    const CliquePartition partition = cliquePartition(piece);
    const int count = static_cast<int>(partition.cliques.size());
    std::vector<int> order(at(count));
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, {}, [&partition](int c) { return partition.cliques[at(c)].size(); });
    const auto top = [&](int c) { return piece.weights[at(partition.cliques[at(c)].front())]; };

    Propagation propagation(piece, partition);
    propagation.setBudget(budget);
    std::int64_t bound = partition.bound;
    std::vector<int> group;
    std::vector<bool> member(at(count), false);
    for (const int first : order) {
        if (partition.cliques[at(first)].size() > kLargestFirstClique || propagation.exhausted())
            break;
        if (propagation.used(first))
            continue;
        // Each vertex of the first clique taken in turn must end in a conflict.
        group.assign(1, first);
        member[at(first)] = true;
        bool failed = true;
        for (const int v : partition.cliques[at(first)]) {
            const auto conflict = propagation.conflictFrom(v);
            if (!conflict) {
                failed = false;
                break;
            }
            for (const int c : *conflict)
                if (!member[at(c)]) {
                    member[at(c)] = true;
                    group.push_back(c);
                }
        }
        for (const int c : group)
            member[at(c)] = false;
        if (!failed)
            continue;
        std::int64_t lightest = top(group.front());
        for (const int c : group) {
            propagation.use(c);
            lightest = std::min(lightest, top(c));
        }
        bound -= lightest;
    }
    return bound;
}

}  // namespace jury
