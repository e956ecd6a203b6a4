// An exact maximum-weight independent set for pieces that are long and
// thin (strips, paths of small cliques): breadth-first layers from one end,
// a dynamic programme over the independent subsets of each layer.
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

// A greedy partition of the piece into cliques, heaviest vertices first: no independent
// set holds two vertices of one clique, so the sum of each clique's
// heaviest weight bounds it above.
std::int64_t cliquePartitionBound(const Subgraph& piece);

}  // namespace jury
