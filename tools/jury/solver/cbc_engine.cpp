// CBC runs in a child process: its root LP reads no clock, and on a large
// sparse piece it alone took minutes past the limit. At the end the child
// sends CBC's best cover and bound; the parent ends it at the deadline.
// (The covers CBC finds on the way belong to its preprocessed model, whose
// columns are not the piece's vertices, so none is sent before the end.)
#include "engines.hpp"

#include "search_child.hpp"

#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace jury {

namespace {

// A set of local vertices as bits.
class VertexSet {
public:
    explicit VertexSet(int size) : words_((static_cast<std::size_t>(size) + 63) / 64, 0) {}

    void add(int v) { words_[word(v)] |= bit(v); }
    void intersect(const VertexSet& other)
    {
        for (std::size_t i = 0; i < words_.size(); ++i)
            words_[i] &= other.words_[i];
    }
    void subtract(const VertexSet& other)
    {
        for (std::size_t i = 0; i < words_.size(); ++i)
            words_[i] &= ~other.words_[i];
    }
    // The lowest member, or -1.
    [[nodiscard]] int first() const
    {
        for (std::size_t i = 0; i < words_.size(); ++i)
            if (words_[i] != 0)
                return static_cast<int>(i * 64) + std::countr_zero(words_[i]);
        return -1;
    }
    // The lowest member that is also in other, or -1.
    [[nodiscard]] int firstCommon(const VertexSet& other) const
    {
        for (std::size_t i = 0; i < words_.size(); ++i)
            if (const std::uint64_t both = words_[i] & other.words_[i]; both != 0)
                return static_cast<int>(i * 64) + std::countr_zero(both);
        return -1;
    }

private:
    static std::size_t word(int v) { return static_cast<std::size_t>(v) / 64; }
    static std::uint64_t bit(int v) { return std::uint64_t{1} << (static_cast<unsigned>(v) % 64); }

    std::vector<std::uint64_t> words_;
};

// One column a vertex (binary, cost its weight), one row a clique.
void loadCoverProblem(OsiClpSolverInterface& solver, const Subgraph& piece)
{
    const int n = piece.size();
    CoinPackedMatrix rows(false, 0, 0);
    rows.setDimensions(0, n);
    std::vector<double> rowLower;
    for (const std::vector<int>& clique : edgeCliqueCover(piece)) {
        const std::vector<double> ones(clique.size(), 1.0);
        rows.appendRow(static_cast<int>(clique.size()), clique.data(), ones.data());
        rowLower.push_back(static_cast<double>(clique.size() - 1));
    }
    std::vector<double> lower(static_cast<std::size_t>(n), 0.0);
    std::vector<double> upper(static_cast<std::size_t>(n), 1.0);
    std::vector<double> cost;
    for (const std::int64_t w : piece.weights)
        cost.push_back(static_cast<double>(w));
    std::vector<double> rowUpper(rowLower.size(), solver.getInfinity());
    solver.loadProblem(rows, lower.data(), upper.data(), cost.data(), rowLower.data(), rowUpper.data());
    for (int i = 0; i < n; ++i)
        solver.setInteger(i);
}

// The child's messages at the end: the best cover found (its vertices), and
// whether CBC proved it optimal and CBC's bound.
constexpr std::int64_t kCover = 1;
constexpr std::int64_t kFinished = 2;

// How long past the deadline the child may take to send its answer.
constexpr double kGraceSeconds = 0.25;

std::vector<std::int64_t> coverOf(const double* x, int n)
{
    std::vector<std::int64_t> cover;
    for (int v = 0; v < n; ++v)
        if (x[v] > 0.5)
            cover.push_back(v);
    return cover;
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

// In the child: the whole run of CBC, its covers sent as it goes.
void runCbc(const Subgraph& piece, const EngineContext& context, const ParentChannel& parent)
{
    OsiClpSolverInterface solver;
    solver.messageHandler()->setLogLevel(context.verbose ? 1 : 0);
    loadCoverProblem(solver, piece);
    CbcModel model(solver);
    model.setLogLevel(context.verbose ? 1 : 0);
    model.messageHandler()->setLogLevel(context.verbose ? 1 : 0);
    runDriver(model, context.deadline.secondsLeft(), context.verbose);
    if (const double* x = model.bestSolution(); x != nullptr)
        parent.send(kCover, coverOf(x, piece.size()));
    const std::array<std::int64_t, 2> end{model.isProvenOptimal() ? 1 : 0,
                                          static_cast<std::int64_t>(std::ceil(model.getBestPossibleObjValue() - 1e-6))};
    parent.send(kFinished, end);
}

}  // namespace

std::vector<std::vector<int>> edgeCliqueCover(const Subgraph& piece)
{
    const int n = piece.size();
    std::vector<VertexSet> neighbours(static_cast<std::size_t>(n), VertexSet(n));
    for (const auto& [u, v] : piece.edges) {
        neighbours[static_cast<std::size_t>(u)].add(v);
        neighbours[static_cast<std::size_t>(v)].add(u);
    }
    std::vector<VertexSet> uncovered = neighbours;  // edges no clique holds yet
    std::vector<std::vector<int>> cliques;
    for (int u = 0; u < n; ++u)
        for (int v = uncovered[static_cast<std::size_t>(u)].first(); v >= 0;
             v = uncovered[static_cast<std::size_t>(u)].first()) {
            // Grow {u, v}, taking first the candidates that bring edges
            // not yet held.
            std::vector<int> clique{u, v};
            VertexSet members(n);
            members.add(u);
            members.add(v);
            VertexSet candidates = neighbours[static_cast<std::size_t>(u)];
            candidates.intersect(neighbours[static_cast<std::size_t>(v)]);
            for (;;) {
                int w = candidates.firstCommon(uncovered[static_cast<std::size_t>(u)]);
                if (w < 0)
                    w = candidates.firstCommon(uncovered[static_cast<std::size_t>(v)]);
                if (w < 0)
                    w = candidates.first();
                if (w < 0)
                    break;
                clique.push_back(w);
                members.add(w);
                candidates.intersect(neighbours[static_cast<std::size_t>(w)]);
            }
            for (const int x : clique)
                uncovered[static_cast<std::size_t>(x)].subtract(members);
            std::ranges::sort(clique);
            cliques.push_back(std::move(clique));
        }
    return cliques;
}

PieceResult solveWithCbc(const Subgraph& piece, const EngineContext& context)
{
    PieceResult result;
    result.lowerBound = relaxationBound(piece);
    result.upperBound = piece.totalWeight();  // every vertex
    bool provenOptimal = false;
    SearchChild child([&](const ParentChannel& parent) { runCbc(piece, context, parent); }, context.verbose);
    child.listen(Deadline(context.deadline.when(), kGraceSeconds), [&](const ChildMessage& message) {
        if (message.kind == kCover) {
            std::vector<int> cover(message.values.begin(), message.values.end());
            if (!coversEveryEdge(piece, cover))
                throw std::logic_error("CBC returned a set that is no cover");
            if (const std::int64_t weight = coverWeight(piece, cover); weight <= result.upperBound) {
                result.upperBound = weight;
                result.cover = std::move(cover);
                context.report(result.lowerBound, result.upperBound);
            }
        } else if (message.kind == kFinished && message.values.size() == 2) {
            provenOptimal = message.values[0] != 0;
            result.lowerBound = std::max(result.lowerBound, message.values[1]);
        }
    }, [&context] { context.tick(); });
    // CBC stops once no solution cheaper by its cutoff step (1 here: the
    // costs are integers) can remain, so its best bound may stay below.
    result.proven = provenOptimal && result.cover;
    if (result.proven)
        result.lowerBound = result.upperBound;
    result.lowerBound = std::min(result.lowerBound, result.upperBound);
    return result;
}

}  // namespace jury
