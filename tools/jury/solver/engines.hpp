// The exact solvers behind solveVertexCover, each on one connected piece
// left by the reductions.
#pragma once

#include "reductions.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace jury {

struct PieceResult {
    bool proven = false;
    // The best cover found, in local numbers, ascending; when proven, a
    // minimum one. nullopt when the solver found none to show.
    std::optional<std::vector<int>> cover;
    std::int64_t lowerBound = 0;
    std::int64_t upperBound = 0;
};

// A maximum-weight independent set is a maximum-weight clique of the
// complement; the cover is the rest.
PieceResult solveWithCliquer(const Subgraph& piece, double seconds);
// min sum w x, x binary, subject to sum over K of x >= |K| - 1 for each
// clique K of a cover of the edges by cliques: the same covers as
// x_u + x_v >= 1 for every edge, with a far tighter LP relaxation.
PieceResult solveWithCbc(const Subgraph& piece, double seconds, bool verbose);

// Cliques of the piece (local numbers, ascending, two or more vertices
// each) holding between them every edge, grown greedily.
std::vector<std::vector<int>> edgeCliqueCover(const Subgraph& piece);

}  // namespace jury
