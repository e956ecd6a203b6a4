// An upper bound on a piece's heaviest independent set: a partition into
// cliques, tightened by groups of cliques no independent set meets all of.
#pragma once

#include "reductions.hpp"

#include <cstdint>

namespace jury {

// The clique partition's bound (layer_dp.hpp), less what groups of its
// cliques lose: a group no independent set meets in every clique gives at
// most its cliques' heaviest weights less the lightest of those. A group is
// found by unit propagation from one clique (each of its vertices in turn
// taken: its neighbours go, a clique left with one vertex takes it, one
// left with none is a conflict), as the maximum clique solvers' MaxSAT
// reasoning finds them on the complement (Li and Quan); the group is the
// first clique and the cliques each conflict traces back to, and its
// cliques take part in no other group. Reads at most about budget
// neighbour lists.
std::int64_t cliqueCoverBound(const Subgraph& piece, std::int64_t budget);

}  // namespace jury
