// The judges' front ends under Wine, each called the way its judge calls
// it: check-kattis.exe with the team output on standard input and a
// feedback directory, check-cms.exe with the score on standard output,
// check-ejudge.exe with ejudge's exit codes. Every one writes one line of
// UTF-8 to standard error (or the judge message) that the tables below
// spell out.
#include "input_format_cases.hpp"
#include "report_text.hpp"
#include "support/instances.hpp"
#include "support/protocols.hpp"
#include "support/temp_directory.hpp"
#include "windows_programs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using support::AnswerCase;
using support::Finished;
using support::judgeLine;
using support::kFailedCheck;
using support::kPathInput;
using support::kPathOutput;
using support::Launch;
using support::TempDirectory;
using support::utf8;
using windows_e2e::program;

template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// ---- check-kattis --------------------------------------------------------

constexpr int kKattisAccepted = support::kKattis.accepted;
constexpr int kKattisRejected = support::kKattis.wrongAnswer;
constexpr int kKattisFailed = support::kKattis.failed;

// in.txt and ans.txt of the path, team.txt with the team output, and an
// empty feedback directory.
void writeKattisFiles(const TempDirectory& box, std::string_view teamOutput)
{
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    box.write("team.txt", teamOutput);
    std::filesystem::create_directories(box.path("feedback"));
}

Launch kattis(std::vector<std::string> extra = {})
{
    std::vector<std::string> arguments{"in.txt", "ans.txt", "feedback"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return program("check-kattis", arguments).before(windows_e2e::inputFromFile("team.txt"));
}

class Kattis : public testing::TestWithParam<AnswerCase> {};

TEST_P(Kattis, VerdictInExitCodeAndJudgeMessage)
{
    const AnswerCase& c = GetParam();
    const TempDirectory box;
    writeKattisFiles(box, c.output);
    const Finished run = support::run(kattis(), box);
    EXPECT_EQ(run.exitCode, support::kKattis.exitCode(c.code));
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(box.read("feedback/judgemessage.txt"), support::judgeMessage(c));
    EXPECT_FALSE(box.exists("feedback/teammessage.txt"));
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, Kattis, testing::ValuesIn(support::pathAnswers()), caseName<AnswerCase>);

// A pipe of this system, which Wine hands over as it is.
TEST(KattisFrontEnd, TeamOutputFromAPipe)
{
    // More than one block of the streams, and a writer that has gone.
    const std::string output = "2\n1" + std::string(200000, ' ') + "3\n";
    const TempDirectory box;
    writeKattisFiles(box, "");
    const Finished run =
        support::run(program("check-kattis", {"in.txt", "ans.txt", "feedback"}).before(windows_e2e::inputFromPipe(output)),
                     box);
    EXPECT_EQ(run.exitCode, kKattisAccepted);
    EXPECT_EQ(box.read("feedback/judgemessage.txt"), "OK\n");
}

// A pipe of the system, as a Windows judge makes one: its end is a broken
// pipe to the reader, which is the end of the data and no read error.
TEST(KattisFrontEnd, TeamOutputThroughAWindowsPipe)
{
    const TempDirectory box;
    writeKattisFiles(box, "2\n1" + std::string(100000, ' ') + "3\n");
    const Finished run = support::run(
        windows_e2e::spawned("check-kattis", "check-kattis in.txt ans.txt feedback", {"--pipe-input", "team.txt"}),
        box);
    EXPECT_EQ(run.exitCode, kKattisAccepted);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(box.read("feedback/judgemessage.txt"), "OK\n");
}

// The judge message of "2 1" in English: the verdict line, then for the
// jury what is wrong; the team message has the verdict line alone.
const std::string kEnglishDiagnosis =
    "WA: Not a vertex cover\nedge 2-3 is not covered; uncovered edges in all: 1\n"
    "the listed vertices weigh 1, the claimed cost is 2\n";

TEST(KattisFrontEnd, FlagsChooseTheLanguageAndTheTeamMessage)
{
    const TempDirectory box;
    writeKattisFiles(box, "2\n1\n");
    const Finished run = support::run(kattis({"lang=en", "team_message"}), box);
    EXPECT_EQ(run.exitCode, kKattisRejected);
    EXPECT_EQ(box.read("feedback/judgemessage.txt"), kEnglishDiagnosis);
    EXPECT_EQ(box.read("feedback/teammessage.txt"), "WA: Not a vertex cover\n");
}

TEST(KattisFrontEnd, LanguageFromTheEnvironment)
{
    const TempDirectory box;
    writeKattisFiles(box, "2\n1\n");
    Launch english = kattis();
    english.environment = {{"VC_CHECK_LANG", "en"}};
    const Finished run = support::run(english, box);
    EXPECT_EQ(run.exitCode, kKattisRejected);
    EXPECT_EQ(box.read("feedback/judgemessage.txt"), kEnglishDiagnosis);

    Launch unknown = kattis();
    unknown.environment = {{"VC_CHECK_LANG", "xx"}};
    const Finished failed = support::run(unknown, box);
    EXPECT_EQ(failed.exitCode, kKattisFailed);
    EXPECT_EQ(failed.console, judgeLine(kFailedCheck, u8"Неизвестный язык VC_CHECK_LANG=xx"));
}

TEST(KattisFrontEnd, FailuresExitWithOne)
{
    const TempDirectory box;
    writeKattisFiles(box, "2\n1 3\n");
    box.write("empty.txt", "");

    const Finished noOptimum = support::run(
        program("check-kattis", {"in.txt", "empty.txt", "feedback"}).before(windows_e2e::inputFromFile("team.txt")),
        box);
    EXPECT_EQ(noOptimum.exitCode, kKattisFailed);
    const std::string line = judgeLine(kFailedCheck, u8"Неожиданный конец файла, ожидалось целое число (empty.txt)");
    EXPECT_EQ(noOptimum.console, line);
    EXPECT_EQ(box.read("feedback/judgemessage.txt"), line);

    const Finished noFeedback = support::run(
        program("check-kattis", {"in.txt", "ans.txt", "gone"}).before(windows_e2e::inputFromFile("team.txt")), box);
    EXPECT_EQ(noFeedback.exitCode, kKattisFailed);
    EXPECT_EQ(noFeedback.console, judgeLine(kFailedCheck, u8"Невозможно создать файл gone/judgemessage.txt"));

    const Finished unknownFlag = support::run(kattis({"strict"}), box);
    EXPECT_EQ(unknownFlag.exitCode, kKattisFailed);
    EXPECT_EQ(unknownFlag.console, judgeLine(kFailedCheck, u8"Неизвестный флаг strict"));

    const Finished usage = support::run(program("check-kattis", {"in.txt"}), box);
    EXPECT_EQ(usage.exitCode, kKattisFailed);
    EXPECT_TRUE(usage.console.starts_with(
        utf8(u8"FAIL: Тестирующая программа должна вызываться со следующими параметрами:  check-kattis.exe "
             u8"<input file>")))
        << usage.console;
}

TEST(KattisFrontEnd, FeedbackDirectoryWithALongCyrillicName)
{
    const TempDirectory box;
    writeKattisFiles(box, "2\n1 3\n");
    const std::string feedback = std::string(120, 'f') + "/" + utf8(u8"отзыв") + "/" + std::string(120, 'g');
    std::filesystem::create_directories(box.path(feedback));
    const Finished run = support::run(
        program("check-kattis", {"in.txt", "ans.txt", feedback}).before(windows_e2e::inputFromFile("team.txt")), box);
    EXPECT_EQ(run.exitCode, kKattisAccepted);
    EXPECT_EQ(box.read(feedback + "/judgemessage.txt"), "OK\n");
}

// ---- check-cms -----------------------------------------------------------

// Standard output goes into score.txt, which the test reads back.
Launch cms(std::vector<std::string> arguments)
{
    return program("check-cms", std::move(arguments)).before(windows_e2e::outputToFile("score.txt"));
}

class Cms : public testing::TestWithParam<AnswerCase> {};

TEST_P(Cms, ScoreOnStandardOutputAndMessageOnStandardError)
{
    const AnswerCase& c = GetParam();
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("correct.txt", kPathOutput);
    box.write("contestant.txt", c.output);
    const Finished run = support::run(cms({"in.txt", "correct.txt", "contestant.txt"}), box);
    EXPECT_EQ(run.exitCode, support::kCms.exitCode(c.code));
    EXPECT_EQ(box.read("score.txt"), support::cmsScore(c.code));
    EXPECT_EQ(run.console, support::cmsText(c.code, c.comment));
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, Cms, testing::ValuesIn(support::pathAnswers()), caseName<AnswerCase>);

TEST(CmsFrontEnd, FailuresExitWithOneAndGiveNoScore)
{
    const TempDirectory box;
    box.write("in.txt", "3 1\r\n1 4\r\n1 1 1\r\n");  // an edge to vertex 4 of 3
    box.write("correct.txt", kPathOutput);
    box.write("contestant.txt", "2\n1 3\n");
    const Finished badInput = support::run(cms({"in.txt", "correct.txt", "contestant.txt"}), box);
    EXPECT_EQ(badInput.exitCode, support::kCms.failed);
    EXPECT_EQ(box.read("score.txt"), "");
    EXPECT_EQ(badInput.console, judgeLine(kFailedCheck, u8"Неверный номер вершины 4 (in.txt)"));

    const Finished usage = support::run(cms({"in.txt", "correct.txt"}), box);
    EXPECT_EQ(usage.exitCode, support::kCms.failed);
    EXPECT_EQ(box.read("score.txt"), "");
    EXPECT_TRUE(usage.console.starts_with(utf8(u8"FAIL: Тестирующая программа"))) << usage.console;
}

TEST(CmsFrontEnd, MissingContestantOutputScoresNothing)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("correct.txt", kPathOutput);
    const Finished run = support::run(cms({"in.txt", "correct.txt", "none.txt"}), box);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(box.read("score.txt"), "0.0\n");
    EXPECT_EQ(run.console, utf8(u8"Отсутствует файл none.txt\n"));
}

// ---- check-ejudge --------------------------------------------------------

class Ejudge : public testing::TestWithParam<AnswerCase> {};

TEST_P(Ejudge, VerdictInExitCodeAndMessageOnStandardError)
{
    const AnswerCase& c = GetParam();
    const TempDirectory box;
    box.write("in.txt", "1");
    box.write("out.txt", c.output);
    box.write("corr.txt", support::kPath);
    const Finished run = support::run(program("check-ejudge", {"in.txt", "out.txt", "corr.txt"}), box);
    EXPECT_EQ(run.exitCode, support::kEjudge.exitCode(c.code));
    EXPECT_EQ(run.console, support::ejudgeLine(c));
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, Ejudge, testing::ValuesIn(support::pathAnswers()), caseName<AnswerCase>);

TEST(EjudgeFrontEnd, FailureExitsWithSix)
{
    const TempDirectory box;
    box.write("in.txt", "1");
    box.write("out.txt", "2\n1 3\n");
    box.write("corr.txt", "2 3");
    const Finished failed = support::run(program("check-ejudge", {"in.txt", "out.txt", "corr.txt"}), box);
    EXPECT_EQ(failed.exitCode, support::kEjudge.failed);
    EXPECT_EQ(failed.console, judgeLine(kFailedCheck, u8"Неожиданный конец файла, ожидалось целое число (corr.txt)"));

    const Finished usage = support::run(program("check-ejudge", {"in.txt", "out.txt"}), box);
    EXPECT_EQ(usage.exitCode, support::kEjudge.failed);
    EXPECT_TRUE(usage.console.starts_with(utf8(u8"FAIL: Тестирующая программа")));

    const Finished missing = support::run(program("check-ejudge", {"in.txt", "none.txt", "corr.txt"}), box);
    EXPECT_EQ(missing.exitCode, support::kEjudge.wrongFormat);
    EXPECT_EQ(missing.console, judgeLine(support::kWrongFormat, u8"Отсутствует файл none.txt"));
}

// ---- check-kattis: the feedback directory and empty flags ------------------

TEST(KattisFrontEnd, EmptyFeedbackDirectoryFailsAndEmptyFlagsAreIgnored)
{
    const TempDirectory box;
    writeKattisFiles(box, "2\n1\n");
    const Finished empty = support::run(
        program("check-kattis", {"in.txt", "ans.txt", ""}).before(windows_e2e::inputFromFile("team.txt")), box);
    EXPECT_EQ(empty.exitCode, kKattisFailed);
    EXPECT_EQ(empty.console, judgeLine(kFailedCheck, u8"Пустое имя каталога отзывов"));
    EXPECT_FALSE(box.exists("judgemessage.txt"));

    const Finished flags = support::run(kattis({"", "lang=en", ""}), box);
    EXPECT_EQ(flags.exitCode, kKattisRejected);
    EXPECT_EQ(box.read("feedback/judgemessage.txt"), kEnglishDiagnosis);
}

// A judge that starts the validator with no standard input: Windows gives
// no handle (the check fails before reading), Wine one that cannot be read
// (a read error); either is a failure of the check, never a verdict.
TEST(KattisFrontEnd, ClosedStandardInputFailsTheCheck)
{
    const TempDirectory box;
    writeKattisFiles(box, "");
    const Finished run = support::run(
        program("check-kattis", {"in.txt", "ans.txt", "feedback"}).before([] { return ::close(0) == 0 ? 0 : 126; }),
        box);
    EXPECT_EQ(run.exitCode, kKattisFailed);
    EXPECT_TRUE(run.console.starts_with("FAIL: ")) << run.console;
    EXPECT_EQ(box.read("feedback/judgemessage.txt"), run.console);
}

// ---- check-input ---------------------------------------------------------

class InputValidator : public testing::TestWithParam<e2e::ValidatorCase> {};

TEST_P(InputValidator, HoldsTheInputFormatToTheLetter)
{
    const e2e::ValidatorCase& c = GetParam();
    const TempDirectory box;
    const Finished run =
        support::run(program("check-input", {}).before(windows_e2e::inputFromPipe(c.input)), box);
    EXPECT_EQ(run.exitCode, c.fault.empty() ? support::kInputValidator.accepted : support::kInputValidator.wrongFormat);
    EXPECT_EQ(run.console, c.fault.empty() ? "" : utf8(c.fault) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputValidator, testing::ValuesIn(e2e::validatorCases()),
                         caseName<e2e::ValidatorCase>);

}  // namespace
