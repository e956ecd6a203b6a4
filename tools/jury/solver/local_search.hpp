// A good cover of a piece quickly: local search for a heavy independent set
// (the cover is the rest), the first bound every engine starts from.
#pragma once

#include "deadline.hpp"
#include "solver_config.hpp"
#include "reductions.hpp"

#include <cstdint>
#include <vector>

namespace jury {

// A cover of the piece (local numbers, ascending): a greedy independent set
// improved by swaps, then perturbed and improved again until the deadline
// or until many rounds in a row find nothing better. The same seed gives
// the same cover when the deadline does not cut it short.
std::vector<int> localSearchCover(const Subgraph& piece, const Deadline& deadline, std::uint64_t seed = 1,
                                  const FirstCoverConfig& config = {});

}  // namespace jury
