#include "engines.hpp"

#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace jury {

namespace {

// One column a vertex (binary, cost its weight), one row an edge.
void loadCoverProblem(OsiClpSolverInterface& solver, const Subgraph& piece)
{
    const int n = piece.size();
    CoinPackedMatrix rows(false, 0, 0);
    rows.setDimensions(0, n);
    for (const auto& [u, v] : piece.edges) {
        const int columns[2] = {u, v};
        const double ones[2] = {1.0, 1.0};
        rows.appendRow(2, columns, ones);
    }
    std::vector<double> lower(static_cast<std::size_t>(n), 0.0);
    std::vector<double> upper(static_cast<std::size_t>(n), 1.0);
    std::vector<double> cost;
    for (const std::int64_t w : piece.weights)
        cost.push_back(static_cast<double>(w));
    std::vector<double> rowLower(piece.edges.size(), 1.0);
    std::vector<double> rowUpper(piece.edges.size(), solver.getInfinity());
    solver.loadProblem(rows, lower.data(), upper.data(), cost.data(), rowLower.data(), rowUpper.data());
    for (int i = 0; i < n; ++i)
        solver.setInteger(i);
}

// CBC's own driver with its default cuts and heuristics, as its command
// line runs them.
void runDriver(CbcModel& model, double seconds, bool verbose)
{
    CbcSolverUsefulData data;
    data.noPrinting_ = !verbose;
    CbcMain0(model, data);
    const std::string secondsText = std::to_string(std::max(seconds, 0.001));
    const std::string logText = verbose ? "1" : "0";
    const char* argv[] = {"vc-jury", "-sec", secondsText.c_str(), "-log", logText.c_str(), "-solve", "-quit"};
    CbcMain1(static_cast<int>(std::size(argv)), argv, model, [](CbcModel*, int) { return 0; }, data);
}

}  // namespace

PieceResult solveWithCbc(const Subgraph& piece, double seconds, bool verbose)
{
    OsiClpSolverInterface solver;
    solver.messageHandler()->setLogLevel(verbose ? 1 : 0);
    loadCoverProblem(solver, piece);
    CbcModel model(solver);
    model.setLogLevel(verbose ? 1 : 0);
    model.messageHandler()->setLogLevel(verbose ? 1 : 0);
    runDriver(model, seconds, verbose);

    PieceResult result;
    result.lowerBound = std::max(relaxationBound(piece),
                                 static_cast<std::int64_t>(std::ceil(model.getBestPossibleObjValue() - 1e-6)));
    result.upperBound = piece.totalWeight();  // every vertex
    if (const double* x = model.bestSolution(); x != nullptr) {
        std::vector<int> cover;
        for (int v = 0; v < piece.size(); ++v)
            if (x[v] > 0.5)
                cover.push_back(v);
        if (!coversEveryEdge(piece, cover))
            throw std::logic_error("CBC returned a set that is no cover");
        result.upperBound = coverWeight(piece, cover);
        result.cover = std::move(cover);
    }
    // CBC stops once no solution cheaper by its cutoff step (1 here: the
    // costs are integers) can remain, so its best bound may stay below.
    result.proven = model.isProvenOptimal() && result.cover;
    if (result.proven)
        result.lowerBound = result.upperBound;
    return result;
}

}  // namespace jury
