#include "solver.hpp"

#include "engines.hpp"
#include "reductions.hpp"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace jury {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Only the bounds every piece has without a search.
PieceResult unsearched(const Subgraph& piece)
{
    PieceResult result;
    result.lowerBound = relaxationBound(piece);
    result.upperBound = piece.totalWeight();
    return result;
}

PieceResult solvePiece(const Subgraph& piece, SolverChoice choice, double seconds, const SolveOptions& options)
{
    return choice == SolverChoice::Cliquer ? solveWithCliquer(piece, seconds)
                                           : solveWithCbc(piece, seconds, options.verbose);
}

void verifyCover(const Graph& graph, const std::vector<int>& cover, std::int64_t optimum)
{
    std::vector<bool> in(static_cast<std::size_t>(graph.vertexCount) + 1, false);
    std::int64_t weight = 0;
    for (const int v : cover) {
        in[static_cast<std::size_t>(v)] = true;
        weight += graph.weights[static_cast<std::size_t>(v - 1)];
    }
    const bool covers = std::ranges::all_of(graph.edges, [&in](const auto& e) {
        return in[static_cast<std::size_t>(e.first)] || in[static_cast<std::size_t>(e.second)];
    });
    if (!covers)
        throw std::logic_error("the cover found misses an edge");
    if (weight != optimum)
        throw std::logic_error("the cover found weighs " + std::to_string(weight) + ", not " + std::to_string(optimum));
}

}  // namespace

std::optional<SolverChoice> parseSolverChoice(std::string_view name)
{
    if (name == "auto")
        return SolverChoice::Auto;
    if (name == "cliquer")
        return SolverChoice::Cliquer;
    if (name == "cbc")
        return SolverChoice::Cbc;
    return std::nullopt;
}

std::string_view solverName(SolversUsed used)
{
    if (used.cliquer && used.cbc)
        return "cliquer+cbc";
    if (used.cliquer)
        return "cliquer";
    return used.cbc ? "cbc" : "reductions";
}

// Cliquer searches the complement, whose cliques grow large as the piece
// gets sparse: on the complement of MANN_a27 (density 0.01) it does not
// finish in minutes, while CBC's clique rows are few and tight there. On
// every other benchmark piece (densities 0.24 to 0.92) Cliquer is the
// faster, mostly by far (tools/jury/README.md).
SolverChoice autoChoice(double density)
{
    return density >= kCliquerMinDensity ? SolverChoice::Cliquer : SolverChoice::Cbc;
}

Solution solveVertexCover(const Graph& graph, const SolveOptions& options)
{
    const Clock::time_point start = Clock::now();
    const Kernel kernel = reduce(graph);

    Solution solution;
    solution.proven = true;
    solution.cover = kernel.forcedIn;
    solution.lowerBound = kernel.forcedWeight;
    solution.upperBound = kernel.forcedWeight;
    for (const Subgraph& piece : kernel.components) {
        const double left = options.timeLimitSeconds - secondsSince(start);
        const SolverChoice choice =
            options.solver == SolverChoice::Auto ? autoChoice(piece.density()) : options.solver;
        PieceResult result = unsearched(piece);
        if (left > 0) {
            result = solvePiece(piece, choice, left, options);
            (choice == SolverChoice::Cliquer ? solution.solvers.cliquer : solution.solvers.cbc) = true;
        }
        solution.lowerBound += result.lowerBound;
        solution.upperBound += result.upperBound;
        solution.proven = solution.proven && result.proven;
        if (result.proven)
            for (const int v : *result.cover)
                solution.cover.push_back(piece.vertices[static_cast<std::size_t>(v)]);
    }
    if (solution.proven) {
        std::ranges::sort(solution.cover);
        solution.optimum = solution.upperBound;
        verifyCover(graph, solution.cover, solution.optimum);
    } else {
        solution.cover.clear();
    }
    solution.seconds = secondsSince(start);
    return solution;
}

}  // namespace jury
