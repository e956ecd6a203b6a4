// The judges' front ends under Wine, each called the way its judge calls
// it: check-kattis.exe with the team output on standard input and a
// feedback directory, check-cms.exe with the score on standard output,
// check-ejudge.exe with ejudge's exit codes. Every one writes one line of
// UTF-8 to standard error (or the judge message) that the tables below
// spell out.
#include "report_text.hpp"
#include "support/temp_directory.hpp"
#include "windows_programs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using support::Finished;
using support::Launch;
using support::TempDirectory;
using support::utf8;
using windows_e2e::program;

// The path 1-2-3 with weights 1, 5 and 1, in the problem's input format
// (N, M, the edges, the weights), and its optimum.
const std::string kPathInput = "3 2\r\n1 2\r\n2 3\r\n1 5 1\r\n";
const std::string kPathOptimum = "2\r\n";
// The same instance as a jury's answer file: the optimum, N, the
// neighbour lists and the weights.
const std::string kPathAnswer = "2 3 2 0 1 3 0 2 0 1 5 1";

// One answer and the judge line every front end gives for it; the jury's
// diagnosis that check-kattis writes after it in the judge message; and
// the place that check-ejudge adds to its line.
struct AnswerCase {
    std::string name;
    std::string output;
    std::string verdict;  // OK, WA, PE, PC
    std::u8string comment;
    std::u8string diagnosis = u8"";
    std::u8string location = u8"";

    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<AnswerCase> answerCases()
{
    return {
        {"accepted", "2\n1 3\n", "OK", u8""},
        {"not_a_cover", "2\n1\n", "WA", u8"Не покрывает",
         u8"ребро 2-3 не покрыто; всего непокрытых рёбер: 1\nвес перечисленных вершин 1, заявленная стоимость 2\n",
         u8"; ребро 2-3"},
        {"weights_differ", "2\n2\n", "WA", u8"Не совпадает реальная и выведенная стоимости",
         u8"вес перечисленных вершин 5, заявленная стоимость 2\n"},
        {"wrong_cost", "7\n1 2 3\n", "WA", u8"Неверный ответ", u8"верное покрытие стоимости 7, но оптимум жюри 2\n"},
        {"not_a_number", "2\n1 x\n", "PE", u8"Вместо \"x\" ожидалось целое число",
         u8"строка 2, столбец 3, байт 4: ожидалась вершина на месте 2 списка, целое число от -32768 до 32767\n",
         u8"; строка 2, столбец 3, байт 4"},
        {"empty", "", "PE", u8"Неожиданный конец файла, ожидалось целое число",
         u8"строка 1, столбец 1, байт 0: вывод кончается; ожидалась заявленная стоимость, целое число от "
         u8"-2147483648 до 2147483647\n"},
        {"out_of_order", "2\n3 1\n", "PC", u8"Вершины неупорядочены",
         u8"вершина 1 на месте 2 списка стоит после 3 (строка 2, столбец 3, байт 4)\n", u8"; строка 2, столбец 3, байт 4"},
        {"byte_26_ends_the_output", "2\r\n1 3\x1a x", "OK", u8""},
    };
}

// "WA: Не покрывает", or "OK" alone, and the line end.
std::string judgeLine(std::string_view verdict, std::u8string_view comment)
{
    std::string line(verdict);
    if (!comment.empty())
        line += ": " + utf8(comment);
    return line + "\n";
}

std::string judgeLine(const AnswerCase& c) { return judgeLine(c.verdict, c.comment); }

template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// ---- check-kattis --------------------------------------------------------

constexpr int kKattisAccepted = 42;
constexpr int kKattisRejected = 43;
constexpr int kKattisFailed = 1;

// in.txt and ans.txt of the path, team.txt with the team output, and an
// empty feedback directory.
void writeKattisFiles(const TempDirectory& box, std::string_view teamOutput)
{
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOptimum);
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
    EXPECT_EQ(run.exitCode, c.verdict == "OK" ? kKattisAccepted : kKattisRejected);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(box.read("feedback/judgemessage.txt"), judgeLine(c) + utf8(c.diagnosis));
    EXPECT_FALSE(box.exists("feedback/teammessage.txt"));
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, Kattis, testing::ValuesIn(answerCases()), caseName<AnswerCase>);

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
    EXPECT_EQ(failed.console, judgeLine("FAIL", u8"Неизвестный язык VC_CHECK_LANG=xx"));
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
    const std::string line = judgeLine("FAIL", u8"Неожиданный конец файла, ожидалось целое число (empty.txt)");
    EXPECT_EQ(noOptimum.console, line);
    EXPECT_EQ(box.read("feedback/judgemessage.txt"), line);

    const Finished noFeedback = support::run(
        program("check-kattis", {"in.txt", "ans.txt", "gone"}).before(windows_e2e::inputFromFile("team.txt")), box);
    EXPECT_EQ(noFeedback.exitCode, kKattisFailed);
    EXPECT_EQ(noFeedback.console, judgeLine("FAIL", u8"Невозможно создать файл gone/judgemessage.txt"));

    const Finished unknownFlag = support::run(kattis({"strict"}), box);
    EXPECT_EQ(unknownFlag.exitCode, kKattisFailed);
    EXPECT_EQ(unknownFlag.console, judgeLine("FAIL", u8"Неизвестный флаг strict"));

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
    box.write("correct.txt", kPathOptimum);
    box.write("contestant.txt", c.output);
    const Finished run = support::run(cms({"in.txt", "correct.txt", "contestant.txt"}), box);
    const bool accepted = c.verdict == "OK";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(box.read("score.txt"), accepted ? "1.0\n" : "0.0\n");
    EXPECT_EQ(run.console, accepted ? "translate:success\n" : utf8(c.comment) + "\n");
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, Cms, testing::ValuesIn(answerCases()), caseName<AnswerCase>);

TEST(CmsFrontEnd, FailuresExitWithOneAndGiveNoScore)
{
    const TempDirectory box;
    box.write("in.txt", "3 1\r\n1 4\r\n1 1 1\r\n");  // an edge to vertex 4 of 3
    box.write("correct.txt", kPathOptimum);
    box.write("contestant.txt", "2\n1 3\n");
    const Finished badInput = support::run(cms({"in.txt", "correct.txt", "contestant.txt"}), box);
    EXPECT_EQ(badInput.exitCode, 1);
    EXPECT_EQ(box.read("score.txt"), "");
    EXPECT_EQ(badInput.console, judgeLine("FAIL", u8"Неверный номер вершины 4 (in.txt)"));

    const Finished usage = support::run(cms({"in.txt", "correct.txt"}), box);
    EXPECT_EQ(usage.exitCode, 1);
    EXPECT_EQ(box.read("score.txt"), "");
    EXPECT_TRUE(usage.console.starts_with(utf8(u8"FAIL: Тестирующая программа"))) << usage.console;
}

TEST(CmsFrontEnd, MissingContestantOutputScoresNothing)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("correct.txt", kPathOptimum);
    const Finished run = support::run(cms({"in.txt", "correct.txt", "none.txt"}), box);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(box.read("score.txt"), "0.0\n");
    EXPECT_EQ(run.console, utf8(u8"Отсутствует файл none.txt\n"));
}

// ---- check-ejudge --------------------------------------------------------

int ejudgeExitCode(std::string_view verdict)
{
    if (verdict == "OK")
        return 0;
    if (verdict == "PE")
        return 4;
    return 5;  // a wrong answer, and a partial one too
}

class Ejudge : public testing::TestWithParam<AnswerCase> {};

TEST_P(Ejudge, VerdictInExitCodeAndMessageOnStandardError)
{
    const AnswerCase& c = GetParam();
    const TempDirectory box;
    box.write("in.txt", "1");
    box.write("out.txt", c.output);
    box.write("corr.txt", kPathAnswer);
    const Finished run = support::run(program("check-ejudge", {"in.txt", "out.txt", "corr.txt"}), box);
    EXPECT_EQ(run.exitCode, ejudgeExitCode(c.verdict));
    EXPECT_EQ(run.console, judgeLine(c.verdict, c.comment + c.location));
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, Ejudge, testing::ValuesIn(answerCases()), caseName<AnswerCase>);

TEST(EjudgeFrontEnd, FailureExitsWithSix)
{
    const TempDirectory box;
    box.write("in.txt", "1");
    box.write("out.txt", "2\n1 3\n");
    box.write("corr.txt", "2 3");
    const Finished failed = support::run(program("check-ejudge", {"in.txt", "out.txt", "corr.txt"}), box);
    EXPECT_EQ(failed.exitCode, 6);
    EXPECT_EQ(failed.console, judgeLine("FAIL", u8"Неожиданный конец файла, ожидалось целое число (corr.txt)"));

    const Finished usage = support::run(program("check-ejudge", {"in.txt", "out.txt"}), box);
    EXPECT_EQ(usage.exitCode, 6);
    EXPECT_TRUE(usage.console.starts_with(utf8(u8"FAIL: Тестирующая программа")));

    const Finished missing = support::run(program("check-ejudge", {"in.txt", "none.txt", "corr.txt"}), box);
    EXPECT_EQ(missing.exitCode, 4);
    EXPECT_EQ(missing.console, judgeLine("PE", u8"Отсутствует файл none.txt"));
}

}  // namespace
