// The front ends of the judges' protocols, end to end, each run exactly as
// its judge runs it:
//   check-kattis <in> <ans> <feedback dir>/ [flags] < team output   (Kattis, DOMjudge)
//   check-cms <in> <correct output> <contestant output>             (CMS)
//   check-ejudge <in> <output> <correct answer>                     (ejudge)
#include "e2e.hpp"
#include "input_format_cases.hpp"
#include "support/instances.hpp"
#include "support/process.hpp"
#include "support/protocols.hpp"
#include "support/temp_directory.hpp"
#include "support/text.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using support::Finished;
using support::Launch;
using support::TempDirectory;
using support::utf8;

using support::kPathInput;
using support::kPathOutput;

using support::AnswerCase;
using support::judgeLine;
using support::kFailedCheck;

// check-kattis as DOMjudge and problemtools call it, the team output on
// standard input through a pipe.
Launch kattis(std::vector<std::string> arguments, std::string teamOutput)
{
    return Launch(support::builtProgram(support::kKattis.program), std::move(arguments))
        .readingPipe(std::move(teamOutput));
}

struct KattisRun {
    Finished finished;
    std::optional<std::string> judgeMessage;
    bool teamMessage = false;
};

// Runs check-kattis in a fresh feedback directory and reads it back.
KattisRun runKattis(const TempDirectory& box, const Launch& launch)
{
    std::filesystem::remove_all(box.path("feedback"));
    std::filesystem::create_directory(box.path("feedback"));
    KattisRun run{support::run(launch, box), box.read("feedback/judgemessage.txt"),
                  box.exists("feedback/teammessage.txt")};
    return run;
}

KattisRun runKattis(const TempDirectory& box, const std::string& output, std::vector<std::string> flags = {},
                    std::vector<support::Environment> environment = {})
{
    std::vector<std::string> arguments{"in.txt", "ans.txt", "feedback/"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    Launch launch = kattis(arguments, output);
    launch.environment = std::move(environment);
    return runKattis(box, launch);
}

// The team output as DOMjudge and problemtools give it: a file on standard
// input, which the diagnosis reads again for its places.
KattisRun runKattisOnFile(const TempDirectory& box, const std::string& file)
{
    return runKattis(box, Launch(support::builtProgram(support::kKattis.program), {"in.txt", "ans.txt", "feedback/"})
                              .readingFile(file));
}

// The judge message is the line, then for the jury the diagnosis of a
// rejected answer.
void expectKattis(const KattisRun& run, int code, std::u8string_view comment, std::u8string_view diagnosis = u8"")
{
    EXPECT_EQ(run.finished.exitCode, support::kKattis.exitCode(code));
    EXPECT_EQ(run.judgeMessage, judgeLine(code, comment) + utf8(diagnosis));
    EXPECT_EQ(run.finished.console, code == kFailedCheck ? judgeLine(code, comment) : "");
    EXPECT_FALSE(run.teamMessage);
}

Finished runCms(const TempDirectory& box, std::vector<support::Environment> environment = {})
{
    Launch launch(support::builtProgram(support::kCms.program), {"in.txt", "ans.txt", "out.txt"});
    launch.writesStandardOutput = true;
    launch.environment = std::move(environment);
    return support::run(launch, box);
}

void expectCms(const Finished& run, int code, std::u8string_view comment)
{
    EXPECT_EQ(run.exitCode, support::kCms.exitCode(code));
    const bool failed = code == kFailedCheck;
    EXPECT_EQ(run.standardOutput, failed ? "" : support::cmsScore(code));
    EXPECT_EQ(run.console, failed ? judgeLine(code, comment) : support::cmsText(code, comment));
}

Finished runEjudge(const TempDirectory& box, std::vector<support::Environment> environment = {})
{
    Launch launch(support::builtProgram(support::kEjudge.program), {"in.txt", "out.txt", "ans.txt"});
    launch.environment = std::move(environment);
    return support::run(launch, box);
}

void expectEjudge(const Finished& run, int code, std::u8string_view comment, std::u8string_view location = u8"")
{
    EXPECT_EQ(run.exitCode, support::kEjudge.exitCode(code));
    EXPECT_EQ(run.console, judgeLine(code, location.empty() ? std::u8string(comment)
                                                            : std::u8string(comment) + u8"; " + std::u8string(location)));
}

// ejudge's scoring checker: the points on standard output for every
// verdict but a failure, a partial answer's share of them rounded down.
const std::vector<support::Environment> kEjudgeScoring{
    {"EJUDGE_SCORING_CHECKER", "1"}, {"VC_TEST_SCORE", "10"}, {"VC_PARTIAL_SCORE", "0.25"}};

void expectEjudgeScore(const Finished& run, int code)
{
    EXPECT_EQ(run.standardOutput, code == support::kAccepted       ? "10\n"
                                  : code == support::kFailedCheck ? ""
                                  : code == support::kPartial     ? "2\n"
                                                                  : "0\n");
}

// CMS with the share after the reference output: a partial answer earns it.
void expectCmsShare(const Finished& run, int code)
{
    EXPECT_EQ(run.exitCode, support::kCms.exitCode(code));
    EXPECT_EQ(run.standardOutput, code == support::kAccepted       ? "1.0\n"
                                  : code == support::kFailedCheck ? ""
                                  : code == support::kPartial     ? "0.5\n"
                                                                  : "0.0\n");
}

class EveryFrontEnd : public testing::TestWithParam<AnswerCase> {};

TEST_P(EveryFrontEnd, GivesTheVerdictInItsProtocol)
{
    const AnswerCase& c = GetParam();
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    box.write("out.txt", c.output);
    expectKattis(runKattisOnFile(box, "out.txt"), c.code, c.comment, c.judgeDiagnosis);
    expectCms(runCms(box), c.code, c.comment);
    box.write("ans.txt", kPathOutput + "partial_score 0.5\n");
    expectCmsShare(runCms(box), c.code);

    // ejudge hands over the jury's whole answer file instead.
    box.write("ans.txt", e2e::kPath);
    expectEjudge(runEjudge(box), c.code, support::ejudgeComment(c), c.ejudgeLocation);
    Launch scoring(support::builtProgram(support::kEjudge.program), {"in.txt", "out.txt", "ans.txt"});
    scoring.environment = kEjudgeScoring;
    scoring.writesStandardOutput = true;
    const Finished scored = support::run(scoring, box);
    expectEjudge(scored, c.code, support::ejudgeComment(c), c.ejudgeLocation);
    expectEjudgeScore(scored, c.code);
}

INSTANTIATE_TEST_SUITE_P(Outputs, EveryFrontEnd, testing::ValuesIn(support::pathAnswers()), e2e::caseName<AnswerCase>);

// Bad jury data is never the contestant's fault: each protocol's failure.
struct JuryCase {
    std::string name;
    std::optional<std::string> input;
    std::optional<std::string> answer;
    std::u8string comment;

    friend void PrintTo(const JuryCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<JuryCase> juryCases()
{
    return {
        {"missing_input", std::nullopt, kPathOutput, u8"Неожиданный конец файла, ожидалось целое число (in.txt)"},
        {"edge_end_above_n", "3 2\n1 2\n2 4\n1 5 1\n", kPathOutput, u8"Неверный номер вершины 4 (in.txt)"},
        {"edge_end_zero", "3 1\n0 2\n1 5 1\n", kPathOutput, u8"Неверный номер вершины 0 (in.txt)"},
        {"negative_n", "-1 0\n", kPathOutput, u8"Неверное число вершин -1 (in.txt)"},
        {"negative_m", "3 -1\n1 5 1\n", kPathOutput, u8"Неверное число рёбер -1 (in.txt)"},
        {"input_ends_early", "3 2\n1 2\n2 3\n1 5\n", kPathOutput,
         u8"Неожиданный конец файла, ожидалось целое число (in.txt)"},
        {"weight_too_large", "3 2\n1 2\n2 3\n1 5 32768\n", kPathOutput,
         u8"Слишком большое число (ожидалось Integer) (in.txt)"},
        {"missing_answer", kPathInput, std::nullopt, u8"Неожиданный конец файла, ожидалось целое число (ans.txt)"},
        {"bad_answer", kPathInput, "two", u8"Вместо \"two\" ожидалось целое число (ans.txt)"},
        {"jury_optimum_too_high", kPathInput, "3\n1 2 3\n", u8"Ответ участника лучше ответа жюри"},
    };
}

class JuryDataOfTheInputFormat : public testing::TestWithParam<JuryCase> {};

TEST_P(JuryDataOfTheInputFormat, FailsTheCheck)
{
    const JuryCase& c = GetParam();
    const TempDirectory box;
    if (c.input)
        box.write("in.txt", *c.input);
    if (c.answer)
        box.write("ans.txt", *c.answer);
    box.write("out.txt", kPathOutput);
    expectKattis(runKattis(box, kPathOutput), 5, c.comment);
    expectCms(runCms(box), 5, c.comment);
}

INSTANTIATE_TEST_SUITE_P(Files, JuryDataOfTheInputFormat, testing::ValuesIn(juryCases()), e2e::caseName<JuryCase>);

TEST(KattisFrontEnd, TakesAJuryAnswerFileAsTheAnswerToo)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", e2e::kPath);  // only its first integer is read
    expectKattis(runKattis(box, kPathOutput), 0, u8"");
}

TEST(KattisFrontEnd, ReadsTheTeamOutputFromAFileOnStandardInput)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    box.write("team.txt", "2\n1\n");
    std::filesystem::create_directory(box.path("feedback"));
    const Finished run = support::run(
        Launch(support::builtProgram("check-kattis"), {"in.txt", "ans.txt", "feedback"}).readingFile("team.txt"),
        box);
    EXPECT_EQ(run.exitCode, 43);
    EXPECT_EQ(box.read("feedback/judgemessage.txt"),
              utf8(u8"WA: Не покрывает\nребро 2-3 не покрыто; всего непокрытых рёбер: 1\n"
                   u8"вес перечисленных вершин 1, заявленная стоимость 2\n"));
}

TEST(KattisFrontEnd, SpeaksEnglishByFlagOrEnvironment)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    // The diagnosis speaks the language of the run too.
    const std::u8string english =
        u8"edge 2-3 is not covered; uncovered edges in all: 1\nthe listed vertices weigh 1, the claimed cost is 2\n";
    const std::u8string russian =
        u8"ребро 2-3 не покрыто; всего непокрытых рёбер: 1\nвес перечисленных вершин 1, заявленная стоимость 2\n";
    expectKattis(runKattis(box, "2\n1\n", {"lang=en"}), 1, u8"Not a vertex cover", english);
    expectKattis(runKattis(box, "2\n1\n", {}, {{"VC_CHECK_LANG", "en"}}), 1, u8"Not a vertex cover", english);
    // the flag wins over the environment
    expectKattis(runKattis(box, "2\n1\n", {"lang=ru"}, {{"VC_CHECK_LANG", "en"}}), 1, u8"Не покрывает", russian);
}

TEST(KattisFrontEnd, WritesATeamMessageOnlyWhenAsked)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    const KattisRun run = runKattis(box, "2\n1\n", {"team_message"});
    EXPECT_EQ(run.finished.exitCode, 43);
    EXPECT_EQ(box.read("feedback/teammessage.txt"), utf8(u8"WA: Не покрывает\n"));
}

struct UsageCase {
    std::string name;
    std::vector<std::string> arguments;
    std::u8string message;

    friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

TEST(KattisFrontEnd, FailsTheCheckOnABadCommandLineOrFeedbackDirectory)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    const std::vector<UsageCase> cases{
        {"too_few_arguments", {"in.txt", "ans.txt"},
         u8"FAIL: Тестирующая программа должна вызываться со следующими параметрами:  check-kattis <input file> "
         u8"<answer file> <feedback directory> [lang=ru|lang=en] [team_message] < team output"},
        {"unknown_flag", {"in.txt", "ans.txt", "feedback", "case_sensitive"},
         u8"FAIL: Неизвестный флаг case_sensitive"},
        {"unknown_language", {"in.txt", "ans.txt", "feedback", "lang=de"}, u8"FAIL: Неизвестный флаг lang=de"},
        {"missing_feedback_directory", {"in.txt", "ans.txt", "nowhere"},
         u8"FAIL: Невозможно создать файл nowhere/judgemessage.txt"},
        {"empty_feedback_directory", {"in.txt", "ans.txt", ""}, u8"FAIL: Пустое имя каталога отзывов"},
    };
    std::filesystem::create_directory(box.path("feedback"));
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Finished run = support::run(kattis(c.arguments, kPathOutput).withArgv0("check-kattis"), box);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.console, utf8(c.message) + "\n");
        EXPECT_FALSE(box.exists("judgemessage.txt")) << "nothing in the working directory";
    }
}

// DOMjudge splits the flags on single blanks: two blanks make an empty
// argument, which is no flag.
TEST(KattisFrontEnd, IgnoresEmptyFlags)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    expectKattis(runKattis(box, "2\n1\n", {"", "lang=en", ""}), 1, u8"Not a vertex cover",
                 u8"edge 2-3 is not covered; uncovered edges in all: 1\n"
                 u8"the listed vertices weigh 1, the claimed cost is 2\n");
}

// Judges reuse feedback directories: a regular file of its own left there
// is replaced, anything else placed under the name is never written
// through, and the check fails instead.
TEST(KattisFrontEnd, WritesFeedbackOnlyIntoARegularFileOfItsOwn)
{
    namespace fs = std::filesystem;
    struct Placed {
        std::string name;
        std::function<void(const TempDirectory&)> place;
    };
    const std::string message = "feedback/judgemessage.txt";
    const std::vector<Placed> refused{
        {"symbolic_link", [&](const TempDirectory& b) { fs::create_symlink("../victim.txt", b.path(message)); }},
        {"dangling_link", [&](const TempDirectory& b) { fs::create_symlink("../created.txt", b.path(message)); }},
        {"hard_link", [&](const TempDirectory& b) { fs::create_hard_link(b.path("victim.txt"), b.path(message)); }},
        {"fifo", [&](const TempDirectory& b) { ASSERT_EQ(::mkfifo(b.path(message).c_str(), 0600), 0); }},
        {"directory", [&](const TempDirectory& b) { fs::create_directory(b.path(message)); }},
    };
    for (const Placed& p : refused) {
        SCOPED_TRACE(p.name);
        const TempDirectory box;
        box.write("in.txt", kPathInput);
        box.write("ans.txt", kPathOutput);
        box.write("victim.txt", "the jury's own file\n");
        fs::create_directory(box.path("feedback"));
        p.place(box);
        const Finished run = support::run(kattis({"in.txt", "ans.txt", "feedback"}, kPathOutput), box);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.console, judgeLine(kFailedCheck, u8"Невозможно создать файл feedback/judgemessage.txt"));
        EXPECT_EQ(box.read("victim.txt"), "the jury's own file\n");
        EXPECT_FALSE(box.exists("created.txt"));
    }

    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    box.write(message, std::string(5000, 'o'));
    const Finished run = support::run(kattis({"in.txt", "ans.txt", "feedback"}, kPathOutput), box);
    EXPECT_EQ(run.exitCode, 42);
    EXPECT_EQ(box.read(message), "OK\n");
}

TEST(FrontEnds, FailOnAnUnknownLanguageInTheEnvironment)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    box.write("out.txt", kPathOutput);
    const std::u8string comment = u8"Неизвестный язык VC_CHECK_LANG=de";
    expectKattis(runKattis(box, kPathOutput, {}, {{"VC_CHECK_LANG", "de"}}), 5, comment);
    expectCms(runCms(box, {{"VC_CHECK_LANG", "de"}}), 5, comment);
    expectEjudge(runEjudge(box, {{"VC_CHECK_LANG", "de"}}), 5, comment);
}

TEST(FrontEnds, SpeakEnglishThroughTheEnvironment)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    box.write("out.txt", "2\n1 x\n");
    expectCms(runCms(box, {{"VC_CHECK_LANG", "en"}}), 2, u8"Instead of \"x\" an integer expected");
    box.write("ans.txt", e2e::kPath);
    expectEjudge(runEjudge(box, {{"VC_CHECK_LANG", "en"}}), 2, u8"Instead of “x” an integer expected",
                 u8"line 2, column 3, byte 4");
}

TEST(CmsFrontEnd, MissingContestantOutputIsRejected)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    expectCms(runCms(box), 2, u8"Отсутствует файл out.txt");
}

// The language and the share after the reference output, as the package
// writes them, and every way they can be wrong: the check fails, naming
// the file.
TEST(CmsFrontEnd, ReadsTheLanguageAndThePartialShareAfterTheReferenceOutput)
{
    struct ShareCase {
        std::string tail;
        std::string score;  // of a partial answer; empty when the check fails
        std::u8string console;
    };
    const std::u8string russian = u8"Вершины неупорядочены\n";
    const std::u8string english = u8"The vertices are not in order\n";
    const std::vector<ShareCase> cases{
        {"", "0.0\n", russian},
        {"partial_score 0\n", "0.0\n", russian},
        {"partial_score 0.25\n", "0.25\n", russian},
        {"partial_score 0.50\n", "0.5\n", russian},
        {"partial_score 1\n", "1.0\n", russian},
        {"partial_score 1.00", "1.0\n", russian},
        {"lang en\n", "0.0\n", english},
        {"lang ru\n", "0.0\n", russian},
        {"lang en\npartial_score 0.5\n", "0.5\n", english},
        {"partial_score 1.5\n", "", u8"FAIL: Неверная доля баллов частичного ответа \"1.5\" (ans.txt)\n"},
        {"partial_score .5\n", "", u8"FAIL: Неверная доля баллов частичного ответа \".5\" (ans.txt)\n"},
        {"partial_score 0.125\n", "", u8"FAIL: Неверная доля баллов частичного ответа \"0.125\" (ans.txt)\n"},
        {"partial_score 0.5 7\n", "", u8"FAIL: Неверная доля баллов частичного ответа \"0.5\" (ans.txt)\n"},
        {"partial_score\n", "", u8"FAIL: Неверная доля баллов частичного ответа \"\" (ans.txt)\n"},
        {"partial_score 0.5\nlang en\n", "", u8"FAIL: Неверная доля баллов частичного ответа \"0.5\" (ans.txt)\n"},
        {"lang de\n", "", u8"FAIL: Неизвестный язык \"de\" (ans.txt)\n"},
        {"lang en\npartial_score 2\n", "", u8"FAIL: Invalid share of a partial answer \"2\" (ans.txt)\n"},
    };
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(c.tail);
        const TempDirectory box;
        box.write("in.txt", kPathInput);
        box.write("ans.txt", kPathOutput + c.tail);
        box.write("out.txt", "2\n3 1\n");
        const Finished run = runCms(box);
        EXPECT_EQ(run.exitCode, c.score.empty() ? 1 : 0);
        EXPECT_EQ(run.standardOutput, c.score);
        EXPECT_EQ(run.console, utf8(c.console));
    }
}

// A scoring checker that does not know the test's points, is given a
// share it cannot read or finds the jury wrong fails the check and prints
// no score.
TEST(EjudgeFrontEnd, ScoringCheckerFailsOnBadPointsOrShare)
{
    struct EnvironmentCase {
        std::vector<support::Environment> environment;
        std::string answer;
        std::u8string message;
    };
    const std::vector<EnvironmentCase> cases{
        {{{"EJUDGE_SCORING_CHECKER", "1"}}, e2e::kPath,
         u8"FAIL: Проверка с оценкой не знает баллов теста: нет VC_TEST_SCORE\n"},
        {{{"EJUDGE_SCORING_CHECKER", "1"}, {"VC_TEST_SCORE", "ten"}}, e2e::kPath,
         u8"FAIL: Неверное значение VC_TEST_SCORE=ten\n"},
        {{{"EJUDGE_SCORING_CHECKER", "1"}, {"VC_TEST_SCORE", "-1"}}, e2e::kPath,
         u8"FAIL: Неверное значение VC_TEST_SCORE=-1\n"},
        {{{"EJUDGE_SCORING_CHECKER", "1"}, {"VC_TEST_SCORE", "10"}, {"VC_PARTIAL_SCORE", "2"}}, e2e::kPath,
         u8"FAIL: Неверное значение VC_PARTIAL_SCORE=2\n"},
        {kEjudgeScoring, "3 3 2 0 1 3 0 2 0 1 5 1", u8"FAIL: Ответ участника лучше ответа жюри\n"},
        {kEjudgeScoring, e2e::kPath + "\ntest_score ten\n", u8"FAIL: Неверное значение test_score ten (ans.txt)\n"},
        {kEjudgeScoring, e2e::kPath + "\ntest_score 5 6\n", u8"FAIL: Неверное значение test_score 5 (ans.txt)\n"},
    };
    for (const EnvironmentCase& c : cases) {
        SCOPED_TRACE(utf8(c.message));
        const TempDirectory box;
        box.write("in.txt", kPathInput);
        box.write("ans.txt", c.answer);
        box.write("out.txt", kPathOutput);
        Launch launch(support::builtProgram("check-ejudge"), {"in.txt", "out.txt", "ans.txt"});
        launch.environment = c.environment;
        launch.writesStandardOutput = true;
        const Finished run = support::run(launch, box);
        EXPECT_EQ(run.exitCode, 6);
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_EQ(run.console, utf8(c.message));
    }
}

// A test of its own points says so after the instance in its answer file
// (a sample worth nothing): they come before VC_TEST_SCORE, and mean
// nothing to a checker that gives no score.
TEST(EjudgeFrontEnd, TakesATestsOwnPointsFromItsAnswerFile)
{
    struct PointsCase {
        std::string trailer;
        std::string output;
        int exitCode;
        std::string score;  // as a scoring checker, VC_TEST_SCORE=10
    };
    for (const PointsCase& c : {PointsCase{"test_score 0\n", kPathOutput, 0, "0\n"},
                                PointsCase{"test_score 4\n", kPathOutput, 0, "4\n"},
                                PointsCase{"test_score 4\n", "2\n3 1\n", 5, "1\n"},
                                PointsCase{"\n", kPathOutput, 0, "10\n"}}) {
        SCOPED_TRACE(c.trailer + c.output);
        const TempDirectory box;
        box.write("in.txt", kPathInput);
        box.write("ans.txt", e2e::kPath + "\n" + c.trailer);
        box.write("out.txt", c.output);
        Launch scoring(support::builtProgram("check-ejudge"), {"in.txt", "out.txt", "ans.txt"});
        scoring.environment = kEjudgeScoring;
        scoring.writesStandardOutput = true;
        const Finished scored = support::run(scoring, box);
        EXPECT_EQ(scored.exitCode, c.exitCode) << scored.console;
        EXPECT_EQ(scored.standardOutput, c.score);
        const Finished plain = runEjudge(box);
        EXPECT_EQ(plain.exitCode, c.exitCode) << plain.console;
    }
}

TEST(EjudgeFrontEnd, UsageFailure)
{
    const TempDirectory box;
    const Finished run =
        support::run(Launch(support::builtProgram("check-ejudge"), {"in.txt", "out.txt"}).withArgv0("C:\\EJ\\CHK.EXE"),
                     box);
    EXPECT_EQ(run.exitCode, 6);
    EXPECT_EQ(run.console, utf8(u8"FAIL: Тестирующая программа должна вызываться со следующими параметрами:  "
                                u8"CHK.EXE ＜input file＞ ＜output file＞ ＜correct answer file＞\n"));
}

// Decodes strict UTF-8; nullopt for anything else (overlong forms, stray
// continuation bytes, surrogates, a cut sequence).
std::optional<std::u32string> decodeUtf8(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        char32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))
            return std::nullopt;
        out += cp;
        i += length;
    }
    return out;
}

// A message as CMS takes it: valid UTF-8, one line ended by LF, and no
// character in [\x00-\x08\x0a-\x1f\x7f-\xbf] before that LF.
::testing::AssertionResult isSafeLine(const std::string& message)
{
    if (message.empty() || message.back() != '\n')
        return ::testing::AssertionFailure() << "not one line: " << message;
    const std::optional<std::u32string> text = decodeUtf8(std::string_view(message).substr(0, message.size() - 1));
    if (!text)
        return ::testing::AssertionFailure() << "not UTF-8: " << message;
    for (const char32_t cp : *text)
        if (cp <= 0x08 || (cp >= 0x0A && cp <= 0x1F) || (cp >= 0x7F && cp <= 0xBF))
            return ::testing::AssertionFailure() << "U+" << std::hex << static_cast<unsigned>(cp) << " in " << message;
    return ::testing::AssertionSuccess();
}

// A comment as ejudge shows it unchanged: such a line, but for its
// quotation marks « and », and none of the characters ejudge's reports show
// as '?'.
::testing::AssertionResult isEjudgeSafeLine(const std::string& message)
{
    std::string unquoted;
    for (std::size_t i = 0; i < message.size();) {
        const bool mark = message.compare(i, 2, "\u00AB") == 0 || message.compare(i, 2, "\u00BB") == 0;
        unquoted += mark ? '\'' : message[i];
        i += mark ? 2 : 1;
    }
    if (unquoted.find_first_of("\"&<>") != std::string::npos)
        return ::testing::AssertionFailure() << "a character ejudge rewrites in " << message;
    return isSafeLine(unquoted);
}

// A judge message: one or more such lines.
::testing::AssertionResult areSafeLines(const std::string& message)
{
    if (message.empty())
        return isSafeLine(message);
    for (std::size_t start = 0; start < message.size();) {
        const std::size_t end = message.find('\n', start);
        const std::size_t next = end == std::string::npos ? message.size() : end + 1;
        ::testing::AssertionResult line = isSafeLine(message.substr(start, next - start));
        if (!line)
            return line;
        start = next;
    }
    return ::testing::AssertionSuccess();
}

TEST(FrontEnds, QuoteEveryByteOfAContestantTokenAsSafeText)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    box.write("ej-ans.txt", e2e::kPath);
    // One token with every byte that can stand in one, then each byte
    // alone inside a token.
    std::string everyByte = "x";
    for (int b = 0; b < 256; ++b)
        if (b != 9 && b != 10 && b != 13 && b != 32 && b != 26)
            everyByte += static_cast<char>(b);
    std::vector<std::string> outputs{"2\n1 " + everyByte};
    for (int b = 0; b < 256; ++b)
        outputs.push_back("2\n1 a" + std::string(1, static_cast<char>(b)) + "b\n");
    for (const std::string& output : outputs) {
        box.write("out.txt", output);
        const KattisRun k = runKattis(box, output);
        EXPECT_TRUE(k.finished.exitCode == 42 || k.finished.exitCode == 43);
        ASSERT_TRUE(k.judgeMessage);
        EXPECT_TRUE(areSafeLines(*k.judgeMessage));
        const Finished cms = runCms(box);
        EXPECT_EQ(cms.exitCode, 0);
        EXPECT_TRUE(isSafeLine(cms.console));
    }
    for (const std::string& output : outputs) {
        box.write("out.txt", output);
        const Finished ej = support::run(Launch(support::builtProgram("check-ejudge"), {"in.txt", "out.txt", "ej-ans.txt"}), box);
        EXPECT_TRUE(ej.exitCode == 0 || ej.exitCode == 4 || ej.exitCode == 5);
        EXPECT_TRUE(isEjudgeSafeLine(ej.console));
    }
}

// What problemtools sends through every output validator: each must be
// accepted or rejected, never a judge error.
TEST(KattisFrontEnd, JudgesEveryPieceOfJunk)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    std::mt19937 random(20261222);
    std::string randomBytes;
    for (int i = 0; i < 1024; ++i)
        randomBytes += static_cast<char>(random() & 0xFF);
    std::string printable;
    for (int c = 32; c <= 126; ++c)
        printable += static_cast<char>(c);
    std::string randomPrintable;
    for (int i = 0; i < 200; ++i)
        randomPrintable += static_cast<char>(32 + random() % 95);
    const std::vector<std::string> junk{
        "", randomBytes, printable, randomPrintable, "-1", "2147483647", "2147483648", "9223372036854775808",
        "0", "1", "1.0", "a", "2\n-1 1", "2\n1", "1\n-1 1", "1\na", "(()", "1-", "1/0", "2\n<", "NaN", "inf",
        std::string(1, '\0'), "\x80",
    };
    for (const std::string& output : junk) {
        SCOPED_TRACE(testing::PrintToString(output));
        const KattisRun run = runKattis(box, output);
        EXPECT_TRUE(run.finished.exitCode == 42 || run.finished.exitCode == 43) << run.finished.exitCode;
        ASSERT_TRUE(run.judgeMessage);
        EXPECT_TRUE(areSafeLines(*run.judgeMessage));
    }
}

}  // namespace

namespace {

Launch inputValidator(std::string input)
{
    return Launch(support::builtProgram("check-input"), {}).readingPipe(std::move(input));
}

using e2e::ValidatorCase;

class InputValidator : public testing::TestWithParam<ValidatorCase> {};

TEST_P(InputValidator, HoldsTheInputFormatToTheLetter)
{
    const ValidatorCase& c = GetParam();
    const TempDirectory box;
    const Finished run = support::run(inputValidator(c.input), box);
    EXPECT_EQ(run.exitCode, c.fault.empty() ? 42 : 43);
    EXPECT_EQ(run.console, c.fault.empty() ? "" : utf8(c.fault) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputValidator, testing::ValuesIn(e2e::validatorCases()), e2e::caseName<ValidatorCase>);

TEST(InputValidatorRun, SpeaksEnglishAndIgnoresFlags)
{
    const TempDirectory box;
    Launch launch = inputValidator("3 2\n1 2\n2 2\n1 5 1\n");
    launch.arguments = {"some_flag", ""};
    launch.environment = {{"VC_CHECK_LANG", "en"}};
    const Finished run = support::run(launch, box);
    EXPECT_EQ(run.exitCode, 43);
    EXPECT_EQ(run.console, "line 3, column 1: a loop: u = v = 2\n");
}

// A standard input that cannot be read is the validator's own failure,
// never a verdict on the test.
TEST(InputValidatorRun, AReadErrorFailsTheValidator)
{
    const TempDirectory box;
    std::filesystem::create_directory(box.path("dir"));
    const Finished run = support::run(Launch(support::builtProgram("check-input"), {}).readingFile("dir"), box);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.console, utf8(u8"FAIL: Ошибка чтения файла (стандартный ввод)\n"));
}

}  // namespace
