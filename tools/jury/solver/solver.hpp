// The exact minimum-weight vertex cover of a jury graph: reductions first,
// a local search for a first cover, then an exact engine on each connected
// piece they leave, all within one deadline.
#pragma once

#include "graph.hpp"
#include "solver_config.hpp"
#include "solvers_used.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace jury {

enum class SolverChoice { Auto, Cliquer, Cbc, Dense, Branch };

// "auto", "cliquer", "cbc", "dense", "branch"; nullopt for anything else.
std::optional<SolverChoice> parseSolverChoice(std::string_view name);

// Where a solve stands: the bounds on the optimum so far (both the optimum
// once proven) and the connected pieces not yet finished.
struct Progress {
    double seconds = 0.0;
    std::int64_t lowerBound = 0;
    std::int64_t upperBound = 0;
    int piecesLeft = 0;
};

struct SolveOptions {
    double timeLimitSeconds = 60.0;
    SolverChoice solver = SolverChoice::Auto;
    // The most memory the solve may take: a search that would take more
    // stops there, as at the time limit, and says so.
    std::size_t memoryLimitBytes = std::size_t{1} << 30;
    bool verbose = false;  // the solvers' own logs on standard output
    SolverConfig config;   // the engines' tuning
    // Called whenever a bound moves, and now and then while a search runs
    // (a few times a second at most when the engine is busy); may be empty.
    std::function<void(const Progress&)> onProgress;
};

struct Solution {
    bool proven = false;
    std::int64_t optimum = 0;  // when proven
    std::vector<int> cover;  // when proven: a minimum cover, ascending vertex numbers
    // When proven both equal the optimum.
    std::int64_t lowerBound = 0;
    std::int64_t upperBound = 0;
    SolversUsed solvers;
    double seconds = 0.0;
    // When not proven because a search stopped at the memory limit: the
    // seconds into the solve it stopped at.
    std::optional<double> memoryStopSeconds;
};

// Every cover returned is checked here to cover every edge and to weigh the
// optimum; a solver that breaks that throws std::logic_error.
Solution solveVertexCover(const Graph& graph, const SolveOptions& options);

// The engine auto picks for a piece the reductions left (AutoChoiceConfig):
// the dense engine or branch and reduce, which gives CBC turns on a piece
// its search does not settle (SearchLimits), and the rest of the time when
// it stops at the memory limit.
SolverChoice autoChoice(double density, int vertices, bool equalWeights, const AutoChoiceConfig& config = {});

}  // namespace jury
