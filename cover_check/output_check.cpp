#include "output_check.hpp"

#include "check_stream.hpp"
#include "cp866.hpp"
#include "jury_data.hpp"
#include "startup.hpp"

#include <cstring>
#include <limits>

std::int32_t claimedCost = 0;
ChunkedVertexList chosen;
std::array<bool, kTableSize> inCover{};
bool outOfOrder = false;

namespace {

constexpr Message kWrongCost{u8"Неверный ответ"_cp866, "Wrong answer"};
constexpr Message kNotCover{u8"Не покрывает"_cp866, "Not a vertex cover"};
constexpr Message kCostMismatch{u8"Не совпадает реальная и выведенная стоимости"_cp866,
                                "The weight of the vertices differs from the stated cost"};
constexpr Message kUnordered{u8"Вершины неупорядочены"_cp866, "The vertices are not in order"};
constexpr Message kBeatsJury{u8"Ответ участника лучше ответа жюри"_cp866,
                             "The contestant's answer is better than the jury's"};

// What is wrong with the listed vertices as a cover of the claimed cost,
// first fault first; None when they are a right cover.
enum class CoverFault : unsigned char { None, BadVertex, NotCover, CostMismatch };

struct CoverExamination {
    CoverFault fault = CoverFault::None;
    std::int16_t badVertex = 0;  // the first vertex below 1
};

bool everyEdgeCovered()
{
    // Every edge, from each side it is listed on, needs an end in the cover:
    // the list of a vertex outside it must end (at its 0) before any
    // neighbour outside it. Vertex 0 is never in the cover, so one look-up
    // finds either.
    const auto stop = [](std::int16_t v) { return !inCover[static_cast<std::uint16_t>(v)]; };
    bool covered = true;
    for (std::int32_t i = 1; i <= vertexCount && covered; ++i) {
        if (!inCover[static_cast<std::size_t>(i)])
            covered = adjacencyNodes.firstWhere(adjacency[static_cast<std::size_t>(i)], stop) == 0;
    }
    forEachInputEdge([&covered](std::int16_t u, std::int16_t v) {
        if (!inCover[static_cast<std::size_t>(u)] && !inCover[static_cast<std::size_t>(v)])
            covered = false;
    });
    return covered;
}

// One pass over the list: its order, its vertices and its weight. The sum
// is kept in 64 bits: a list of any length cannot wrap it around to the
// claimed cost. A vertex below 1 stops the examination before any edge.
CoverExamination examineCover()
{
    std::memset(inCover.data(), 0, sizeof inCover);  // see forgetJuryData
    std::int64_t sum = 0;
    std::int16_t previous = std::numeric_limits<std::int16_t>::min();
    CoverExamination found;
    chosen.forEach([&](std::int16_t v) {
        if (previous > v)
            outOfOrder = true;
        previous = v;
        if (v < 1) {
            if (found.fault == CoverFault::None)
                found = {CoverFault::BadVertex, v};
            return;
        }
        inCover[static_cast<std::size_t>(v)] = true;
        sum += weight[static_cast<std::size_t>(v)];
    });
    if (found.fault != CoverFault::None)
        return found;
    if (!everyEdgeCovered())
        return {CoverFault::NotCover};
    if (sum != claimedCost)
        return {CoverFault::CostMismatch};
    return {};
}

}  // namespace

void forgetAnswer()
{
    claimedCost = 0;
    if (chosen.size() != 0)
        chosen.reset();
    inCover.fill(false);
    outOfOrder = false;
}

void checkCover()
{
    const CoverExamination e = examineCover();
    switch (e.fault) {
    case CoverFault::None:
        return;
    case CoverFault::BadVertex:
        finish(Verdict::WrongAnswer, concat(text(kBadVertex), decimal(e.badVertex)));
    case CoverFault::NotCover:
        finish(Verdict::WrongAnswer, text(kNotCover));
    case CoverFault::CostMismatch:
        finish(Verdict::WrongAnswer, text(kCostMismatch));
    }
}

namespace {

// The halves of judgeAnswer(), each also on its own for vc-jury explain;
// inlined, so that judgeAnswer() is the one function it always was.
[[gnu::always_inline]] inline void readWholeAnswer()
{
    claimedCost = outputFile.readInt32();
    while (!outputFile.atEndAfterBlanks())
        (void)readInto(chosen, outputFile, std::numeric_limits<std::size_t>::max(), kMax16, [](std::int16_t) {});
}

[[noreturn, gnu::always_inline]] inline void judgeWhatWasRead()
{
    if (juryCost != claimedCost) {
        // A right cover below the jury's optimum proves the jury wrong:
        // that is no fault of the contestant's.
        if (claimedCost < juryCost && examineCover().fault == CoverFault::None)
            finish(Verdict::CheckFailed, text(kBeatsJury));
        finish(Verdict::WrongAnswer, text(kWrongCost));
    }

    outOfOrder = false;
    checkCover();

    if (!outOfOrder)
        finish(Verdict::Ok, "");
    finish(Verdict::Partial, text(kUnordered));
}

}  // namespace

void readAnswer() { readWholeAnswer(); }

void judgeReadAnswer() { judgeWhatWasRead(); }

void judgeAnswer()
{
    // The whole answer is read before anything is checked, so a format
    // error anywhere in it comes first.
    readWholeAnswer();
    judgeWhatWasRead();
}

void runCheck(int argc, char** argv)
{
    startUp(argc, argv);
    readJuryData();
    judgeAnswer();
}
