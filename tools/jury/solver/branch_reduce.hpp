// Branch and reduce for a piece the reductions left: the weighted
// reductions (weighted_kernel.hpp) at every node, the half-integral LP
// optimum and a clique partition with its conflicting groups
// (clique_cover_bound.hpp) as the bounds, the pieces they leave solved one
// by one (a bipartite or long thin piece outright), and a branch on a
// vertex of highest degree: out of the set (in the cover), or in it with
// its neighbours in the cover. A piece of the first reduction whose local
// search set comes close to its bound and that a first search does not
// settle gets a turn of CBC.
#pragma once

#include "engines.hpp"
#include "reductions.hpp"

namespace jury {

PieceResult solveWithBranchAndReduce(const Subgraph& piece, const EngineContext& context);

// The connected pieces of a graph; each piece's vertices field holds its
// vertices' local numbers in the graph, ascending.
std::vector<Subgraph> connectedPieces(const Subgraph& graph);

}  // namespace jury
