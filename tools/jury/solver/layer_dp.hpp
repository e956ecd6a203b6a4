// Exact maximum-weight independent sets for two kinds of piece without a
// search: long and thin ones (strips, paths of small cliques), by
// breadth-first layers from one end and a dynamic programme over the
// independent subsets of each layer; and bipartite ones, by a minimum cut.
// Also the clique partition bound of the search.
#pragma once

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

// A maximum-weight independent set of a bipartite piece (local numbers,
// ascending) from one minimum cut (König and Egerváry: the cover is the cut),
// or nullopt when the piece has an odd cycle.
std::optional<std::vector<int>> bipartiteOptimum(const Subgraph& piece);

// A greedy partition of the piece into cliques, heaviest vertices first: no independent
// set holds two vertices of one clique, so the sum of each clique's
// heaviest weight bounds it above.
std::int64_t cliquePartitionBound(const Subgraph& piece);

}  // namespace jury
