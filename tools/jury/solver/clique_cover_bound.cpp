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
class UnitPropagator {
public:
    UnitPropagator(const Subgraph& piece, const CliquePartition& partition)
        : adjacent_(piece), partition_(partition), used_(partition.cliques.size(), false),
          removedBy_(index(piece.size()), -1), vertexStamp_(index(piece.size()), 0),
          cliqueStamp_(partition.cliques.size(), 0), live_(partition.cliques.size(), 0),
          satisfied_(partition.cliques.size(), false), inGroup_(partition.cliques.size(), 0)
    {
    }

    [[nodiscard]] bool used(int clique) const { return used_[index(clique)]; }
    void use(int clique) { used_[index(clique)] = true; }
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
            if (satisfied_[index(clique)])
                continue;
            if (live_[index(clique)] == 0)
                return trace(clique);
            const auto& members = partition_.cliques[index(clique)];
            force(*std::ranges::find_if(members, [this](int x) { return !removed(x); }));
            if (budget_ <= 0)
                return std::nullopt;
        }
        return std::nullopt;
    }

private:
    [[nodiscard]] bool removed(int x) const { return vertexStamp_[index(x)] == stamp_ && removedBy_[index(x)] >= 0; }

    // The clique's state in this propagation, made fresh on first sight.
    void touch(int clique)
    {
        if (cliqueStamp_[index(clique)] != stamp_) {
            cliqueStamp_[index(clique)] = stamp_;
            live_[index(clique)] = static_cast<int>(partition_.cliques[index(clique)].size());
            satisfied_[index(clique)] = false;
        }
    }

    // x joins the set: its clique is met, its neighbours go.
    void force(int x)
    {
        const int own = partition_.cliqueOf[index(x)];
        touch(own);
        satisfied_[index(own)] = true;
        vertexStamp_[index(x)] = stamp_;
        removedBy_[index(x)] = -1;
        const auto around = adjacent_[index(x)];
        budget_ -= static_cast<std::int64_t>(around.size()) + 1;
        for (const int y : around) {
            const int clique = partition_.cliqueOf[index(y)];
            if (used_[index(clique)] || (vertexStamp_[index(y)] == stamp_))
                continue;
            touch(clique);
            vertexStamp_[index(y)] = stamp_;
            removedBy_[index(y)] = x;
            if (!satisfied_[index(clique)] && --live_[index(clique)] <= 1)
                pending_.push_back(clique);
        }
    }

    // The cliques whose vertices' removals led to the empty one.
    std::vector<int> trace(int empty)
    {
        ++groupStamp_;
        std::vector<int> group{empty};
        inGroup_[index(empty)] = groupStamp_;
        for (std::size_t i = 0; i < group.size(); ++i)
            for (const int x : partition_.cliques[index(group[i])]) {
                if (!removed(x))
                    continue;
                const int by = partition_.cliqueOf[index(removedBy_[index(x)])];
                if (inGroup_[index(by)] != groupStamp_) {
                    inGroup_[index(by)] = groupStamp_;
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
    std::vector<int> order(index(count));
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, {}, [&partition](int c) { return partition.cliques[index(c)].size(); });
    const auto top = [&](int c) { return piece.weights[index(partition.cliques[index(c)].front())]; };

    UnitPropagator propagation(piece, partition);
    propagation.setBudget(budget);
    std::int64_t bound = partition.bound;
    std::vector<int> group;
    std::vector<bool> member(index(count), false);
    for (const int first : order) {
        if (partition.cliques[index(first)].size() > kLargestFirstClique || propagation.exhausted())
            break;
        if (propagation.used(first))
            continue;
        // Each vertex of the first clique taken in turn must end in a conflict.
        group.assign(1, first);
        member[index(first)] = true;
        bool failed = true;
        for (const int v : partition.cliques[index(first)]) {
            const auto conflict = propagation.conflictFrom(v);
            if (!conflict) {
                failed = false;
                break;
            }
            for (const int c : *conflict)
                if (!member[index(c)]) {
                    member[index(c)] = true;
                    group.push_back(c);
                }
        }
        for (const int c : group)
            member[index(c)] = false;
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
