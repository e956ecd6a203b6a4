// A partition of a piece into cliques, the bound the searches meet.
#pragma once

#include <cstdint>
#include <vector>

namespace jury {

// A partition of a piece's vertices into cliques: no independent set holds
// two vertices of one clique, so the sum of each clique's heaviest weight
// bounds it above.
struct CliquePartition {
    std::vector<std::vector<int>> cliques;  // each heaviest first
    std::vector<int> cliqueOf;              // each vertex's clique
    std::int64_t bound = 0;                 // the sum of each clique's heaviest weight
};

}  // namespace jury
