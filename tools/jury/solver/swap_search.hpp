// A heavy independent set of a sparse piece by iterated local search with
// two kinds of improving move: one vertex in for its neighbours in the set
// (heavier than they are together), and one vertex of the set out for two
// apart neighbours whose only neighbour in the set it is (heavier together
// than it is; Andrade, Resende and Werneck's (1,2)-swaps, as weighted by
// Nogueira, Pinheiro and Subramanian). Each round forces a random vertex in,
// improves, and keeps the result unless it is lighter, when it may still be
// kept with a chance that falls with the loss.
#pragma once

#include "deadline.hpp"
#include "reductions.hpp"
#include "solver_config.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace jury {

// An independent set of the piece at least as heavy as start (local
// numbers, ascending), searched until stopBy, until many rounds in a row
// find nothing heavier (roundsPerVertex times the vertex count, at least
// 1000; by default SwapSearchConfig's patience) or until it
// weighs enough (a bound no set beats). The same seed gives the same set
// when stopBy does not cut the search short.
std::vector<int> swapSearchSet(const Subgraph& piece, const std::vector<int>& start,
                               const Deadline& stopBy, std::uint64_t seed = 1,
                               std::int64_t enough = std::numeric_limits<std::int64_t>::max(),
                               std::optional<int> roundsPerVertex = std::nullopt,
                               const SwapSearchConfig& config = {});

}  // namespace jury
