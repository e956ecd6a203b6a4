#include "subgraph.hpp"

#include <algorithm>
#include <functional>
#include <numeric>

namespace jury {

std::int64_t Subgraph::totalWeight() const { return std::accumulate(weights.begin(), weights.end(), std::int64_t{0}); }

bool Subgraph::equalWeights() const
{
    return std::ranges::adjacent_find(weights, std::ranges::not_equal_to{}) == weights.end();
}

double Subgraph::density() const
{
    const double n = static_cast<double>(vertices.size());
    return n < 2 ? 0.0 : 2.0 * static_cast<double>(edges.size()) / (n * (n - 1));
}

}  // namespace jury
