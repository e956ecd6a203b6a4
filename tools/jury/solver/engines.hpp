// The exact solvers behind solveVertexCover, each on one connected piece
// left by the reductions.
#pragma once

#include "engine_context.hpp"
#include "subgraph.hpp"

#include <vector>

namespace jury {

// A maximum-weight independent set is a maximum-weight clique of the
// complement; the cover is the rest.
PieceResult solveWithCliquer(const Subgraph& piece, const EngineContext& context);
// min sum w x, x binary, subject to sum over K of x >= |K| - 1 for each
// clique K of a cover of the edges by cliques: the same covers as
// x_u + x_v >= 1 for every edge, with a far tighter LP relaxation.
PieceResult solveWithCbc(const Subgraph& piece, const EngineContext& context);
// Branch and bound for a maximum-weight clique of the complement, on
// bitsets, bounded by weighted colourings (dense_engine.cpp).
PieceResult solveWithDense(const Subgraph& piece, const EngineContext& context);

// Cliques of the piece (local numbers, ascending, two or more vertices
// each) holding between them every edge, grown greedily.
std::vector<std::vector<int>> edgeCliqueCover(const Subgraph& piece);

// The cover that leaves out exactly the given independent set (local
// numbers), ascending.
std::vector<int> coverOutside(const Subgraph& piece, const std::vector<int>& independent);

}  // namespace jury
