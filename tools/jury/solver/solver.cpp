#include "solver.hpp"

#include "branch_reduce.hpp"
#include "engines.hpp"
#include "local_search.hpp"
#include "reductions.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <numeric>
#include <stdexcept>

namespace jury {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The most the first cover of a piece may take (FirstCoverConfig): little
// on a piece for the dense engine, more on a sparse one.
double localSearchSeconds(const Subgraph& piece, const Deadline& deadline, const SolverConfig& config)
{
    const bool dense =
        autoChoice(piece.density(), piece.size(), piece.equalWeights(), config.autoChoice) == SolverChoice::Dense;
    const FirstCoverConfig& first = config.firstCover;
    return std::min(dense ? first.denseSeconds : first.sparseSeconds, first.share * deadline.secondsLeft());
}

// The engine a piece goes to.
SolverChoice choiceFor(const Subgraph& piece, const SolveOptions& options)
{
    return options.solver == SolverChoice::Auto
               ? autoChoice(piece.density(), piece.size(), piece.equalWeights(), options.config.autoChoice)
               : options.solver;
}

// The bounds of each piece as the solve goes on, and their sums.
class PieceBounds {
public:
    PieceBounds(const Kernel& kernel, const SolveOptions& options, Clock::time_point start)
        : options_(options), start_(start), forced_(kernel.forcedWeight), lower_(kernel.components.size()),
          upper_(kernel.components.size()), left_(static_cast<int>(kernel.components.size()))
    {
        for (std::size_t i = 0; i < kernel.components.size(); ++i) {
            lower_[i] = relaxationBound(kernel.components[i]);
            upper_[i] = kernel.components[i].totalWeight();
        }
    }

    void update(std::size_t piece, std::int64_t lower, std::int64_t upper)
    {
        lower_[piece] = std::max(lower_[piece], lower);
        upper_[piece] = std::min(upper_[piece], upper);
        tell();
    }
    void finish() { --left_; tell(); }

    // At most every so often unless a piece finished.
    void tick()
    {
        if (options_.onProgress && secondsSince(lastTold_) >= kTickSeconds)
            tell();
    }

    [[nodiscard]] std::int64_t lower() const { return forced_ + std::accumulate(lower_.begin(), lower_.end(), std::int64_t{0}); }
    [[nodiscard]] std::int64_t upper() const { return forced_ + std::accumulate(upper_.begin(), upper_.end(), std::int64_t{0}); }

private:
    static constexpr double kTickSeconds = 0.1;

    void tell()
    {
        if (!options_.onProgress)
            return;
        lastTold_ = Clock::now();
        options_.onProgress({secondsSince(start_), lower(), upper(), left_});
    }

    const SolveOptions& options_;
    Clock::time_point start_;
    Clock::time_point lastTold_{};
    std::int64_t forced_;
    std::vector<std::int64_t> lower_;
    std::vector<std::int64_t> upper_;
    int left_;
};

PieceResult runEngine(const Subgraph& piece, SolverChoice choice, const EngineContext& context)
{
    switch (choice) {
    case SolverChoice::Cliquer:
        return solveWithCliquer(piece, context);
    case SolverChoice::Cbc:
        return solveWithCbc(piece, context);
    case SolverChoice::Branch:
        return solveWithBranchAndReduce(piece, context);
    case SolverChoice::Dense:
    case SolverChoice::Auto:
        break;
    }
    return solveWithDense(piece, context);
}

void markUsed(SolversUsed& used, SolverChoice choice)
{
    (choice == SolverChoice::Cliquer  ? used.cliquer
     : choice == SolverChoice::Cbc    ? used.cbc
     : choice == SolverChoice::Branch ? used.branch
                                      : used.dense) = true;
}

// A cover that weighs no more than a lower bound is a minimum one, though
// the engine that found it stopped before it could say so (CBC at its time
// limit with the gap closed, a turn that ended where the next one's bound
// met it).
void settleWhereBoundsMeet(const Subgraph& piece, PieceResult& result)
{
    if (result.proven || !result.cover)
        return;
    if (const std::int64_t weight = coverWeight(piece, *result.cover); weight <= result.lowerBound) {
        result.proven = true;
        result.lowerBound = result.upperBound = weight;
    }
}

// The engine's result with the first cover where that is the better one.
PieceResult solvePiece(const Subgraph& piece, SolverChoice choice, EngineContext context)
{
    PieceResult result;
    result.lowerBound = relaxationBound(piece);
    result.upperBound = piece.totalWeight();
    if (!context.deadline.passed())
        result = runEngine(piece, choice, context);
    if (context.incumbent && !result.proven) {
        const std::int64_t weight = coverWeight(piece, *context.incumbent);
        if (weight < result.upperBound || !result.cover) {
            result.upperBound = std::min(result.upperBound, weight);
            result.cover = context.incumbent;
        }
    }
    result.lowerBound = std::max(result.lowerBound, relaxationBound(piece));
    settleWhereBoundsMeet(piece, result);
    return result;
}

// One engine's turn on a piece: at most so many seconds, and at most this
// share of the time left; the last turn takes what is left.
struct Turn {
    SolverChoice engine;
    double seconds;
    double share;
};

// Turns until one proves the piece; each starts from the best cover so far,
// and the bounds are the best of them.
PieceResult inTurns(const Subgraph& piece, const std::vector<Turn>& turns, EngineContext context, SolversUsed& used)
{
    const Deadline whole = context.deadline;
    PieceResult best;
    bool any = false;
    for (std::size_t t = 0; t < turns.size() && !whole.passed(); ++t) {
        const Turn& turn = turns[t];
        context.deadline = t + 1 == turns.size() ? whole : whole.within(std::min(turn.seconds, turn.share * whole.secondsLeft()));
        markUsed(used, turn.engine);
        PieceResult result = solvePiece(piece, turn.engine, context);
        used.cbc = used.cbc || result.cbcTurn;
        if (any) {
            if (!result.memoryStopAt)
                result.memoryStopAt = best.memoryStopAt;
            result.lowerBound = std::max(result.lowerBound, best.lowerBound);
            if (!result.proven && best.cover && (!result.cover || best.upperBound < result.upperBound)) {
                result.cover = best.cover;
                result.upperBound = best.upperBound;
            }
            settleWhereBoundsMeet(piece, result);
        }
        best = std::move(result);
        any = true;
        if (best.proven)
            break;
        context.incumbent = best.cover;
    }
    if (!any)
        return solvePiece(piece, turns.back().engine, context);
    return best;
}

// The turns of a large dense piece. The later turns double, so
// that a piece the one engine proves in t seconds is proven within a few
// times t whatever the other does, and a slower machine (or one busy with
// other solves) that needs a little more than one turn gets the next.
std::vector<Turn> denseTurns(const TurnConfig& config)
{
    std::vector<Turn> turns = {{SolverChoice::Dense, config.denseFirstSeconds, config.firstShare},
                               {SolverChoice::Cliquer, config.cliquerSeconds, config.firstShare}};
    // Up to 2^14 s; the last turn takes what is left of a limit of up to a day.
    for (double seconds = 2 * config.cliquerSeconds; seconds <= 16384.0; seconds *= 2)
        turns.push_back({turns.back().engine == SolverChoice::Dense ? SolverChoice::Cliquer : SolverChoice::Dense,
                         seconds, config.laterShare});
    turns.push_back({SolverChoice::Dense, 0.0, 1.0});
    return turns;
}

// The turns of a piece for branch and reduce: the search, which gives CBC
// its own turns where it stalls, for all the time, and CBC for what is left
// when the search stops at the memory limit.
std::vector<Turn> branchTurns()
{
    return {{SolverChoice::Branch, Deadline::kLongestSeconds, 1.0}, {SolverChoice::Cbc, 0.0, 1.0}};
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

// What a solve has when the deadline came during the reductions: the
// vertices they fixed, a packing of the rest's edges below, every vertex of
// the rest above.
Solution cutShort(const Kernel& kernel, Clock::time_point start)
{
    Solution solution;
    solution.lowerBound = kernel.forcedWeight;
    solution.upperBound = kernel.forcedWeight;
    for (const Subgraph& piece : kernel.components) {
        solution.lowerBound += edgePackingBound(piece);
        solution.upperBound += piece.totalWeight();
    }
    solution.seconds = secondsSince(start);
    return solution;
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
    if (name == "dense")
        return SolverChoice::Dense;
    if (name == "branch")
        return SolverChoice::Branch;
    return std::nullopt;
}

// The dense engine searches the complement, whose cliques grow large as the
// piece gets sparse; branch and reduce lives on its reductions and bounds,
// which weaken as the degrees grow; with weights that differ, the dense
// engine's tests against its colour classes keep it ahead on larger sparse
// pieces (tools/jury/bench-results/solver-tuning.md).
SolverChoice autoChoice(double density, int vertices, bool equalWeights, const AutoChoiceConfig& config)
{
    const double meanDegree = density * (vertices - 1);
    const bool dense = density >= config.denseMinDensity || vertices <= config.denseMaxSparseVertices ||
                       (meanDegree >= config.denseMinMeanDegree && vertices <= config.denseMaxMeanDegreeVertices) ||
                       (!equalWeights && vertices <= config.denseMaxWeightedVertices);
    return dense ? SolverChoice::Dense : SolverChoice::Branch;
}

Solution solveVertexCover(const Graph& graph, const SolveOptions& options)
{
    const Clock::time_point start = Clock::now();
    const Deadline deadline(start, options.timeLimitSeconds);
    const Kernel kernel = reduce(graph, deadline);
    if (!kernel.complete)
        return cutShort(kernel, start);
    PieceBounds pieceBounds(kernel, options, start);

    // First covers for every piece, so the bounds are good early; branch
    // and reduce finds its own (a greedy one at once, a local search where
    // it has to branch), and most of its pieces it settles sooner than a
    // local search would end.
    std::vector<std::optional<std::vector<int>>> first(kernel.components.size());
    for (std::size_t i = 0; i < kernel.components.size() && !deadline.passed(); ++i) {
        const Subgraph& piece = kernel.components[i];
        if (choiceFor(piece, options) == SolverChoice::Branch)
            continue;
        first[i] = localSearchCover(piece, deadline.within(localSearchSeconds(piece, deadline, options.config)), 1,
                                    options.config.firstCover);
        pieceBounds.update(i, relaxationBound(piece), coverWeight(piece, *first[i]));
    }

    Solution solution;
    solution.proven = true;
    solution.cover = kernel.forcedIn;
    for (std::size_t i = 0; i < kernel.components.size(); ++i) {
        const Subgraph& piece = kernel.components[i];
        const SolverChoice choice = choiceFor(piece, options);
        EngineContext context(deadline);
        context.verbose = options.verbose;
        context.config = options.config;
        context.memoryBytes = options.memoryLimitBytes;
        context.cbcTurns = options.solver == SolverChoice::Auto;
        context.incumbent = first[i];
        context.onBounds = [&pieceBounds, i](std::int64_t lower, std::int64_t upper) { pieceBounds.update(i, lower, upper); };
        context.onTick = [&pieceBounds] { pieceBounds.tick(); };
        PieceResult result;
        if (options.solver == SolverChoice::Auto && choice == SolverChoice::Dense &&
            piece.density() >= options.config.autoChoice.denseMinDensity &&
            piece.size() > options.config.autoChoice.denseMaxSparseVertices) {
            // Cliquer proves a few dense pieces the dense engine takes long
            // on (PACE's vc-exact_111): it gets a turn after a short one of
            // the dense engine, and more of both.
            result = inTurns(piece, denseTurns(options.config.turns), std::move(context), solution.solvers);
        } else if (options.solver == SolverChoice::Auto && choice == SolverChoice::Branch) {
            result = inTurns(piece, branchTurns(), std::move(context), solution.solvers);
        } else {
            if (!deadline.passed())
                markUsed(solution.solvers, choice);
            result = solvePiece(piece, choice, std::move(context));
            solution.solvers.cbc = solution.solvers.cbc || result.cbcTurn;
        }
        pieceBounds.update(i, result.lowerBound, result.upperBound);
        pieceBounds.finish();
        solution.proven = solution.proven && result.proven;
        if (!result.proven && result.memoryStopAt && !solution.memoryStopSeconds)
            solution.memoryStopSeconds = std::chrono::duration<double>(*result.memoryStopAt - start).count();
        if (result.proven)
            for (const int v : *result.cover)
                solution.cover.push_back(piece.vertices[static_cast<std::size_t>(v)]);
    }
    solution.lowerBound = pieceBounds.lower();
    solution.upperBound = pieceBounds.upper();
    if (solution.proven) {
        std::ranges::sort(solution.cover);
        solution.optimum = solution.upperBound;
        verifyCover(graph, solution.cover, solution.optimum);
    } else {
        solution.cover.clear();
    }
    if (solution.proven)
        solution.memoryStopSeconds.reset();
    solution.seconds = secondsSince(start);
    return solution;
}

}  // namespace jury
