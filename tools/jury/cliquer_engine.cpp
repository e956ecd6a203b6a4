#include "cliquer_bridge.h"
#include "engines.hpp"

#include <stdexcept>

namespace jury {

PieceResult solveWithCliquer(const Subgraph& piece, double seconds)
{
    std::vector<int> weights;
    for (const std::int64_t w : piece.weights)
        weights.push_back(static_cast<int>(w));
    std::vector<int> from;
    std::vector<int> to;
    for (const auto& [u, v] : piece.edges) {
        from.push_back(u);
        to.push_back(v);
    }
    std::vector<int> members(static_cast<std::size_t>(piece.size()));
    const jury_independent_set found =
        jury_max_weight_independent_set(piece.size(), weights.data(), static_cast<long>(piece.edges.size()),
                                        from.data(), to.data(), seconds, members.data());
    const std::int64_t total = piece.totalWeight();
    PieceResult result;
    result.lowerBound = relaxationBound(piece);
    result.upperBound = total - found.weight;
    if (!found.complete)
        return result;

    members.resize(static_cast<std::size_t>(found.count));
    std::vector<int> cover;
    for (int v = 0, next = 0; v < piece.size(); ++v) {
        if (next < found.count && members[static_cast<std::size_t>(next)] == v)
            ++next;
        else
            cover.push_back(v);
    }
    if (!coversEveryEdge(piece, cover) || coverWeight(piece, cover) != total - found.weight)
        throw std::logic_error("Cliquer returned a set that is not independent");
    result.proven = true;
    result.lowerBound = result.upperBound;
    result.cover = std::move(cover);
    return result;
}

}  // namespace jury
