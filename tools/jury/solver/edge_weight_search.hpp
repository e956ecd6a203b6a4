// A small cover of a piece whose vertices all weigh the same, by local
// search over covers one vertex short of the best found, with edge weights
// (Cai, Su, Luo and Sattar's NuMVC): each step takes out the cover's vertex
// that leaves the least weight of edges uncovered and puts in an end of a
// random uncovered edge, and every edge still uncovered grows heavier, so
// the edges that stay hard to cover steer the search. The swap searches
// move between independent sets and stall where the heaviest sets lie far
// apart (formulas written as graphs); this one walks through covers that
// miss a few edges.
#pragma once

#include "deadline.hpp"
#include "reductions.hpp"
#include "solver_config.hpp"

#include <cstdint>
#include <vector>

namespace jury {

// An independent set of the piece (local numbers, ascending) at least as
// large as start, searched until stopBy or until it has `enough` vertices
// (a bound no set beats). The same seed gives the same set when stopBy
// does not cut the search short. For pieces whose weights are all equal.
std::vector<int> edgeWeightSearchSet(const Subgraph& piece, const std::vector<int>& start, const Deadline& stopBy,
                                     std::uint64_t seed, int enough, const EdgeSearchConfig& config = {});

}  // namespace jury
