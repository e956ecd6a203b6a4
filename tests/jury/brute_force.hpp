// The least weight of a vertex cover by trying every subset: the reference
// the solvers and the generator's families are held to (small graphs only).
#pragma once

#include "graph.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace testing_jury {

inline std::int64_t bruteForceOptimum(const jury::Graph& g)
{
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    const std::uint32_t subsets = 1U << static_cast<unsigned>(g.vertexCount);
    for (std::uint32_t set = 0; set < subsets; ++set) {
        const auto has = [set](int v) { return ((set >> static_cast<unsigned>(v - 1)) & 1U) != 0; };
        if (!std::ranges::all_of(g.edges, [&](const auto& e) { return has(e.first) || has(e.second); }))
            continue;
        std::int64_t weight = 0;
        for (int v = 1; v <= g.vertexCount; ++v)
            if (has(v))
                weight += g.weights[static_cast<std::size_t>(v - 1)];
        best = std::min(best, weight);
    }
    return best;
}

}  // namespace testing_jury
