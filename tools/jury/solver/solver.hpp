// The exact minimum-weight vertex cover of a jury graph: reductions first,
// then Cliquer or CBC on each connected piece they leave.
#pragma once

#include "graph.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace jury {

enum class SolverChoice { Auto, Cliquer, Cbc };

// "auto", "cliquer", "cbc"; nullopt for anything else.
std::optional<SolverChoice> parseSolverChoice(std::string_view name);

struct SolveOptions {
    double timeLimitSeconds = 60.0;
    SolverChoice solver = SolverChoice::Auto;
    bool verbose = false;  // the solvers' own logs on standard output
};

// What settled the instance: the reductions alone, or the solvers they
// left pieces to.
struct SolversUsed {
    bool cliquer = false;
    bool cbc = false;

    friend bool operator==(const SolversUsed&, const SolversUsed&) = default;
};

// "reductions", "cliquer", "cbc" or "cliquer+cbc".
std::string_view solverName(SolversUsed used);

struct Solution {
    bool proven = false;
    std::int64_t optimum = 0;  // when proven
    std::vector<int> cover;  // when proven: a minimum cover, ascending vertex numbers
    // When proven both equal the optimum.
    std::int64_t lowerBound = 0;
    std::int64_t upperBound = 0;
    SolversUsed solvers;
    double seconds = 0.0;
};

// Every cover returned is checked here to cover every edge and to weigh the
// optimum; a solver that breaks that throws std::logic_error.
Solution solveVertexCover(const Graph& graph, const SolveOptions& options);

// The solver auto picks for a piece the reductions left: Cliquer from this
// density of edges on, CBC below it.
inline constexpr double kCliquerMinDensity = 0.1;
SolverChoice autoChoice(double density);

}  // namespace jury
