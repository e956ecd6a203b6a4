// The programs under a limit on the size of the files they write
// (RLIMIT_FSIZE, as a judge may set one): a write past the limit fails
// instead of killing the program with SIGXFSZ, and each program reports
// what it could not write the way its protocol says. Each case also runs
// with a limit just large enough, to show that the limit alone made the
// difference.
#include "e2e.hpp"
#include "support/instances.hpp"
#include "support/process.hpp"
#include "support/protocols.hpp"
#include "support/temp_directory.hpp"
#include "support/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace reliability {
namespace {

using support::Finished;
using support::kEdge;
using support::Launch;
using support::run;
using support::TempDirectory;
using support::utf8;

// Run in the child before exec: no file of its may grow past bytes.
std::function<int()> fileSizeLimit(std::size_t bytes)
{
    return [bytes] {
        const rlimit limit{bytes, bytes};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? 0 : 126;
    };
}

// The first bytes of text that a file limited to limit bytes can hold.
std::string fitting(const std::string& text, std::size_t limit) { return text.substr(0, std::min(limit, text.size())); }

// ---- check: the result file and the console ------------------------------

// The old result file stays whole, and so does a missing one stay missing;
// nothing is left beside it.
TEST(FileSizeLimit, AResultFilePastTheLimitFailsTheCheckAndLeavesTheOldOneWhole)
{
    const TempDirectory box;
    box.write("in", "");
    box.write("out", "3 1");
    box.write("ans", kEdge);
    const std::string complete = e2e::resultFileText(0, u8"");
    for (const bool stale : {true, false}) {
        for (const std::size_t limit : {std::size_t{0}, std::size_t{10}, complete.size() - 1}) {
            SCOPED_TRACE("limit of " + std::to_string(limit) + " bytes" + (stale ? ", an old result file" : ""));
            if (stale)
                box.write("res", e2e::kStaleResult);
            const Finished f =
                run(support::shippedCheck({"in", "out", "ans", "res"}).before(fileSizeLimit(limit)), box);
            EXPECT_EQ(f.exitCode, 5);
            EXPECT_EQ(f.console, e2e::consoleReport(5, u8"Невозможно создать файл с результатом проверки res"));
            EXPECT_EQ(box.read("res"), stale ? std::optional<std::string>(e2e::kStaleResult) : std::nullopt);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(box.root()), {}), stale ? 4 : 3);
            std::filesystem::remove(box.path("res"));
        }
    }

    const Finished fits =
        run(support::shippedCheck({"in", "out", "ans", "res"}).before(fileSizeLimit(complete.size())), box);
    EXPECT_EQ(fits.exitCode, 0);
    EXPECT_EQ(fits.console, "");
    EXPECT_EQ(box.read("res"), complete);
}

// One verdict of the checker's own protocol, from the data files.
struct VerdictCase {
    std::string name;
    std::string output;
    std::string answer;
    int code;
    std::u8string comment;

    friend void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<VerdictCase> kVerdicts = {
    {"accepted", "3 1", kEdge, 0, u8""},
    {"wrong_answer", "3", kEdge, 1, u8"Не покрывает"},
    {"wrong_format", "3 x", kEdge, 2, u8"Вместо \"x\" ожидалось целое число"},
    {"partial", "2 3 1", support::kPath, 6, u8"Вершины неупорядочены"},
    {"check_failed", "3 1", "3 2 2 0", 5, u8"Неожиданный конец файла, ожидалось целое число (ans)"},
};

class ConsoleFileLimit : public testing::TestWithParam<VerdictCase> {};

TEST_P(ConsoleFileLimit, TheExitCodeStaysAndTheConsoleFileHoldsWhatFit)
{
    const VerdictCase& c = GetParam();
    const TempDirectory box;
    box.write("in", "");
    box.write("out", c.output);
    box.write("ans", c.answer);
    const std::string report = e2e::consoleReport(c.code, c.comment);
    for (const std::size_t limit : {std::size_t{0}, std::size_t{3}, report.size() - 1, report.size()}) {
        SCOPED_TRACE("limit of " + std::to_string(limit) + " bytes");
        const Launch launch = support::shippedCheck({"in", "out", "ans"}).consoleTo("console");
        const Finished f = run(launch.before(fileSizeLimit(limit)), box);
        EXPECT_EQ(f.exitCode, c.code);
        EXPECT_EQ(box.read("console"), fitting(report, limit));
    }
}

INSTANTIATE_TEST_SUITE_P(Check, ConsoleFileLimit, testing::ValuesIn(kVerdicts), e2e::caseName<VerdictCase>);

// ---- The front ends ------------------------------------------------------

// One answer of the edge instance and its verdict.
struct JudgeCase {
    std::string name;
    std::string output;
    int code;
    std::u8string comment;
    std::u8string diagnosis;  // the lines after it in the judge message
    std::u8string ejudgeComment;  // check-ejudge's comment: its quotation marks, and the place

    friend void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<JudgeCase> kJudgeCases = {
    {"accepted", "3 1", support::kAccepted, u8"", u8"", u8""},
    {"wrong_answer", "3", support::kWrongAnswer, u8"Не покрывает",
     u8"ребро 1-2 не покрыто; всего непокрытых рёбер: 1\nвес перечисленных вершин 0, заявленная стоимость 3\n",
     u8"Не покрывает; ребро 1-2"},
    {"wrong_format", "3 x", support::kWrongFormat, u8"Вместо \"x\" ожидалось целое число",
     u8"строка 1, столбец 3, байт 2: ожидалась вершина на месте 1 списка, целое число от -32768 до 32767\n",
     u8"Вместо «x» ожидалось целое число; строка 1, столбец 3, байт 2"},
};

// The edge instance as each front end is handed it: the problem's input
// and the optimum alone for Kattis and CMS, the jury's answer file for
// ejudge, and the contestant's output.
class FrontEnds : public testing::TestWithParam<JudgeCase> {
protected:
    FrontEnds()
    {
        box_.write("in", support::kEdgeInput);
        box_.write("optimum", support::kEdgeOptimum);
        box_.write("ans", kEdge);
        box_.write("out", GetParam().output);
        std::filesystem::create_directory(box_.path("fb"));
    }

    TempDirectory box_;
};

TEST_P(FrontEnds, KattisFailsWhenTheJudgeMessageDoesNotFit)
{
    const std::string line = support::judgeLine(GetParam().code, GetParam().comment) + utf8(GetParam().diagnosis);
    const Launch kattis = Launch(support::kattisProgram(), {"in", "optimum", "fb"}).readingFile("out");

    const Finished cut = run(kattis.before(fileSizeLimit(line.size() - 1)), box_);
    const std::string failure = utf8(u8"FAIL: Невозможно создать файл fb/judgemessage.txt\n");
    EXPECT_EQ(cut.exitCode, support::kKattis.failed);
    EXPECT_EQ(cut.console, failure);
    // The failure itself goes into the judge message where it fits whole.
    EXPECT_EQ(box_.read("fb/judgemessage.txt"), failure.size() < line.size() ? failure : "")
        << "no half-written judge message";

    const Finished fits = run(kattis.before(fileSizeLimit(line.size())), box_);
    EXPECT_EQ(fits.exitCode, support::kKattis.exitCode(GetParam().code));
    EXPECT_EQ(fits.console, "");
    EXPECT_EQ(box_.read("fb/judgemessage.txt"), line);
}

TEST_P(FrontEnds, CmsFailsWhenTheScoreDoesNotFit)
{
    const std::string score = support::cmsScore(GetParam().code);
    const Launch cms = Launch(support::cmsProgram(), {"in", "optimum", "out"}).outputTo("score");

    const Finished cut = run(cms.before(fileSizeLimit(score.size() - 1)), box_);
    EXPECT_EQ(cut.exitCode, support::kCms.failed);
    EXPECT_EQ(cut.console, utf8(u8"FAIL: Невозможно вывести оценку\n"));
    EXPECT_EQ(box_.read("score"), fitting(score, score.size() - 1));

    const Finished fits = run(cms.before(fileSizeLimit(score.size())), box_);
    EXPECT_EQ(fits.exitCode, support::kCms.exitCode(GetParam().code));
    EXPECT_EQ(fits.console, support::cmsText(GetParam().code, GetParam().comment));
    EXPECT_EQ(box_.read("score"), score);
}

TEST_P(FrontEnds, EjudgeKeepsItsExitCodeWhenTheConsoleCannotTakeTheReport)
{
    const std::string line = support::judgeLine(GetParam().code, GetParam().ejudgeComment);
    const Launch ejudge = Launch(support::ejudgeProgram(), {"in", "out", "ans"}).consoleTo("console");
    for (const std::size_t limit : {std::size_t{0}, std::size_t{3}, line.size() - 1, line.size()}) {
        SCOPED_TRACE("limit of " + std::to_string(limit) + " bytes");
        const Finished f = run(ejudge.before(fileSizeLimit(limit)), box_);
        EXPECT_EQ(f.exitCode, support::kEjudge.exitCode(GetParam().code));
        EXPECT_EQ(box_.read("console"), fitting(line, limit));
    }
}

// As ejudge's scoring checker, a score that cannot be written whole fails
// the check instead of leaving ejudge a cut number.
TEST_P(FrontEnds, EjudgeScoringFailsWhenTheScoreDoesNotFit)
{
    const bool accepted = GetParam().code == support::kAccepted;
    const std::string score = accepted ? "10\n" : "0\n";
    Launch ejudge = Launch(support::ejudgeProgram(), {"in", "out", "ans"}).outputTo("score");
    ejudge.environment = {{"EJUDGE_SCORING_CHECKER", "1"}, {"VC_TEST_SCORE", "10"}};

    const Finished cut = run(ejudge.before(fileSizeLimit(score.size() - 1)), box_);
    EXPECT_EQ(cut.exitCode, support::kEjudge.failed);
    EXPECT_EQ(cut.console, utf8(u8"FAIL: Невозможно вывести оценку\n"));

    const Finished fits = run(ejudge.before(fileSizeLimit(score.size())), box_);
    EXPECT_EQ(fits.exitCode, support::kEjudge.exitCode(GetParam().code));
    EXPECT_EQ(fits.console, support::judgeLine(GetParam().code, GetParam().ejudgeComment));
    EXPECT_EQ(box_.read("score"), score);
}

INSTANTIATE_TEST_SUITE_P(EdgeInstance, FrontEnds, testing::ValuesIn(kJudgeCases), e2e::caseName<JudgeCase>);

TEST(FileSizeLimit, EjudgeKeepsTheExitCodeOfAFailedCheck)
{
    const TempDirectory box;
    box.write("in", "");
    box.write("out", "3 1");
    box.write("ans", "3 2 2 0");
    const std::string line =
        support::judgeLine(support::kFailedCheck, u8"Неожиданный конец файла, ожидалось целое число (ans)");
    const Launch ejudge = Launch(support::ejudgeProgram(), {"in", "out", "ans"}).consoleTo("console");
    for (const std::size_t limit : {std::size_t{0}, std::size_t{3}, line.size()}) {
        SCOPED_TRACE("limit of " + std::to_string(limit) + " bytes");
        const Finished f = run(ejudge.before(fileSizeLimit(limit)), box);
        EXPECT_EQ(f.exitCode, support::kEjudge.failed);
        EXPECT_EQ(box.read("console"), fitting(line, limit));
    }
}

}  // namespace
}  // namespace reliability
