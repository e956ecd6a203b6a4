// Exact maximum-weight independent sets for two kinds of piece without a
// search: long and thin ones (strips, paths of small cliques), by
// breadth-first layers from one end and a dynamic programme over the
// independent subsets of each layer; and bipartite ones, by a minimum cut.
// Also the clique partition bound of the search.
#pragma once

#include "adjacency.hpp"
#include "clique_partition.hpp"
#include "reductions.hpp"

#include <optional>
#include <vector>

namespace jury {

// The widest layer the programme takes, and the most subsets it keeps in
// all (each layer of k vertices keeps 2^k).
inline constexpr int kWidestLayer = 16;
inline constexpr std::size_t kMostLayerSubsets = std::size_t{1} << 22;

// A maximum-weight independent set of a connected piece (local numbers,
// ascending), or nullopt when its layers are too wide for the programme.
std::optional<std::vector<int>> layeredOptimum(const Subgraph& piece);
// The same with the piece's neighbour lists made already.
std::optional<std::vector<int>> layeredOptimum(const Subgraph& piece, const Adjacency& adjacent);

// A maximum-weight independent set of a bipartite piece (local numbers,
// ascending) from one minimum cut (König and Egerváry: the cover is the cut),
// or nullopt when the piece has an odd cycle.
std::optional<std::vector<int>> bipartiteOptimum(const Subgraph& piece);
std::optional<std::vector<int>> bipartiteOptimum(const Subgraph& piece, const Adjacency& adjacent);

// Greedily, heaviest vertices first (the fewest neighbours first among
// equals), each joining the largest clique it can.
CliquePartition cliquePartition(const Subgraph& piece);
std::int64_t cliquePartitionBound(const Subgraph& piece);

// A matching of the piece's bipartite double cover (each vertex's left
// copy to a neighbour's right copy), maximum unless a piece far from
// matched stops it first (after about 8 passes over its edges): for each
// vertex the neighbour its left copy is matched to, -1 for none. With equal
// weights a matching of every vertex is a maximum flow of the LP network:
// the LP optimum its minimum cut gives is 1/2 everywhere. With start (a
// neighbour or -1 for each vertex), the pairs of it that form a matching
// are kept and only the rest searched: a child of a search node, matched
// as its parent was, needs a few paths.
std::vector<int> doubleCoverMatching(const Subgraph& piece, const std::vector<int>* start = nullptr);

// The pairs of a matching of a graph (a partner or -1 for each vertex) with
// both ends in a part of it (partVertices: the part's vertices' numbers in
// the graph, ascending), in the part's numbers.
std::vector<int> matchingWithin(const std::vector<int>& partVertices, const std::vector<int>& matching);

// With every weight w: w times the number of vertices a set can hold at most
// by a cover of the piece by paths and cycles (each vertex's left copy
// matched to a neighbour's right copy, next, as doubleCoverMatching gives
// it, then followed from neighbour to neighbour): a path of k vertices holds at most (k + 1) / 2, a cycle of
// k at most k / 2, which for an odd cycle is half a vertex below the LP's
// bound. nullopt when the weights differ.
std::optional<std::int64_t> pathAndCycleBound(const Subgraph& piece, const std::vector<int>& next);

}  // namespace jury
