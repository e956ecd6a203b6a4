// The jury's diagnosis of a rejected output, end to end: each output of
// the table below has one fault, and every program is run on it as its
// judge runs it (check-kattis with the team output on standard input from
// a file, as DOMjudge and problemtools give it; check-cms; check-ejudge;
// check; vc-jury explain). The expected texts are typed here.
#include "jury_run.hpp"
#include "report_text.hpp"
#include "support/process.hpp"
#include "support/temp_directory.hpp"
#include "support/text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using support::Finished;
using support::Launch;
using support::TempDirectory;
using support::utf8;

// The star and triangle of jury_run.hpp, whose one minimum cover is
// {2, 3, 4}, of weight 3.
const std::string kInput = jury_e2e::kStarInput;
const std::string kReference = "3\n" + jury_e2e::kStarCover;
const std::string kAnswer = "3\n" + jury_e2e::kStarInstance;

struct DiagnosisCase {
    std::string name;
    std::string output;
    int code;  // the check's own verdict code
    std::u8string comment;  // Russian, as the front ends speak by default
    std::u8string englishComment;
    std::vector<std::u8string> judgeMessage;  // the lines after the verdict line, Russian
    std::vector<std::u8string> explained;  // explain's faults, English
    std::u8string location;  // what check-ejudge adds, Russian; empty: nothing
    std::u8string englishLocation;
    std::optional<std::pair<int, int>> claimAndWeight;  // when the whole output was read
    // The comments as check-ejudge writes them, when they differ: their
    // quotation marks (ejudge's reports show a double quote as '?').
    std::u8string ejudgeComment = u8"";
    std::u8string englishEjudgeComment = u8"";

    friend void PrintTo(const DiagnosisCase& c, std::ostream* os) { *os << c.name; }
};

const std::u8string kIntegerRange = u8"целое число от -2147483648 до 2147483647";
const std::u8string kVertexRange = u8"целое число от -32768 до 32767";

std::vector<DiagnosisCase> diagnosisCases()
{
    return {
        {"accepted", kReference, 0, u8"", u8"", {}, {}, u8"", u8"", std::pair{3, 3}},
        {"uncovered", "3\n4 4 4\n", 1, u8"Не покрывает", u8"Not a vertex cover",
         {u8"ребро 1-2 не покрыто; всего непокрытых рёбер: 3"},
         {u8"edge 1-2 is not covered; uncovered edges in all: 3", u8"the first uncovered edges: 1-2, 1-3, 2-3"},
         u8"ребро 1-2", u8"edge 1-2", std::pair{3, 3}},
        {"right_cover_of_the_wrong_cost", "6\n1 2\n", 1, u8"Неверный ответ", u8"Wrong answer",
         {u8"верное покрытие стоимости 6, но оптимум жюри 3"},
         {u8"a right cover of cost 6, but the jury's optimum is 3"},
         u8"", u8"", std::pair{6, 6}},
        {"sum_differs", "3\n1 2\n", 1, u8"Не совпадает реальная и выведенная стоимости",
         u8"The weight of the vertices differs from the stated cost",
         {u8"вес перечисленных вершин 6, заявленная стоимость 3"},
         {u8"the listed vertices weigh 6, the claimed cost is 3"},
         u8"", u8"", std::pair{3, 6}},
        {"vertex_below_1", "3\n-2 2 3 4\n", 1, u8"Неверный номер вершины -2", u8"Invalid vertex number -2",
         {u8"вершина -2 на месте 1 списка меньше 1 (строка 2, столбец 1, байт 2)"},
         {u8"vertex -2 at position 1 of the list is below 1 (line 2, column 1, byte 2)"},
         u8"строка 2, столбец 1, байт 2", u8"line 2, column 1, byte 2", std::pair{3, 3}},
        {"out_of_order", "3\n2 4 3\n", 6, u8"Вершины неупорядочены", u8"The vertices are not in order",
         {u8"вершина 3 на месте 3 списка стоит после 4 (строка 2, столбец 5, байт 6)"},
         {u8"vertex 3 at position 3 of the list comes after 4 (line 2, column 5, byte 6)"},
         u8"строка 2, столбец 5, байт 6", u8"line 2, column 5, byte 6", std::pair{3, 3}},
        {"not_a_number", "3\n2 x 4\n", 2, u8"Вместо \"x\" ожидалось целое число",
         u8"Instead of \"x\" an integer expected",
         {u8"строка 2, столбец 3, байт 4: ожидалась вершина на месте 2 списка, " + kVertexRange},
         {u8"line 2, column 3, byte 4: a vertex expected at position 2 of the list, an integer from -32768 to 32767"},
         u8"строка 2, столбец 3, байт 4", u8"line 2, column 3, byte 4", std::nullopt,
         u8"Вместо «x» ожидалось целое число", u8"Instead of “x” an integer expected"},
        {"cost_not_a_number", "three\n2 3 4\n", 2, u8"Вместо \"three\" ожидалось целое число",
         u8"Instead of \"three\" an integer expected",
         {u8"строка 1, столбец 1, байт 0: ожидалась заявленная стоимость, " + kIntegerRange},
         {u8"line 1, column 1, byte 0: the claimed cost expected, an integer from -2147483648 to 2147483647"},
         u8"строка 1, столбец 1, байт 0", u8"line 1, column 1, byte 0", std::nullopt,
         u8"Вместо «three» ожидалось целое число", u8"Instead of “three” an integer expected"},
        // The Russian comment and its place do not fit in ejudge's 120 bytes.
        {"empty", "", 2, u8"Неожиданный конец файла, ожидалось целое число",
         u8"Unexpected end of file, an integer expected",
         {u8"строка 1, столбец 1, байт 0: вывод кончается; ожидалась заявленная стоимость, " + kIntegerRange},
         {u8"line 1, column 1, byte 0: the output ends; the claimed cost expected, an integer from -2147483648 to "
          u8"2147483647"},
         u8"", u8"line 1, column 1, byte 0", std::nullopt},
        {"too_large", "3\n2 3 40000\n", 2, u8"Слишком большое число (ожидалось Integer)",
         u8"Too large a number (a 16-bit integer expected)",
         {u8"строка 2, столбец 5, байт 6: ожидалась вершина на месте 3 списка, " + kVertexRange},
         {u8"line 2, column 5, byte 6: a vertex expected at position 3 of the list, an integer from -32768 to 32767"},
         u8"строка 2, столбец 5, байт 6", u8"line 2, column 5, byte 6", std::nullopt},
        {"too_long", "3\n2 " + std::string(256, '1') + "\n", 2, u8"Слишком длинная строка во входном файле",
         u8"Too long a token in the file",
         {u8"строка 2, столбец 3, байт 4: ожидалась вершина на месте 2 списка, " + kVertexRange},
         {u8"line 2, column 3, byte 4: a vertex expected at position 2 of the list, an integer from -32768 to 32767"},
         u8"", u8"line 2, column 3, byte 4", std::nullopt},
        // CR LF line ends: a CR is a byte of its line, the LF ends it.
        {"crlf_lines", "3\r\n2 3\r\n4 x\r\n", 2, u8"Вместо \"x\" ожидалось целое число",
         u8"Instead of \"x\" an integer expected",
         {u8"строка 3, столбец 3, байт 10: ожидалась вершина на месте 4 списка, " + kVertexRange},
         {u8"line 3, column 3, byte 10: a vertex expected at position 4 of the list, an integer from -32768 to 32767"},
         u8"строка 3, столбец 3, байт 10", u8"line 3, column 3, byte 10", std::nullopt,
         u8"Вместо «x» ожидалось целое число", u8"Instead of “x” an integer expected"},
        // Two faults: explain and the judge message name both, in the
        // check's order; the verdict's own fault, the cost, has no place.
        {"wrong_cost_and_uncovered", "2\n2 3\n", 1, u8"Неверный ответ", u8"Wrong answer",
         {u8"заявленная стоимость 2 не равна оптимуму жюри 3", u8"ребро 1-4 не покрыто; всего непокрытых рёбер: 1"},
         {u8"the claimed cost 2 is not the jury's optimum 3", u8"edge 1-4 is not covered; uncovered edges in all: 1"},
         u8"", u8"", std::pair{2, 2}},
    };
}

std::string verdictCode(int code)
{
    return code == 0 ? "OK" : code == 1 ? "WA" : code == 2 ? "PE" : code == 5 ? "FAIL" : "PC";
}

// The one-line verdict of the front ends: "WA: Не покрывает", or "OK".
std::string verdictLine(int code, std::u8string_view comment)
{
    return comment.empty() ? verdictCode(code) : verdictCode(code) + ": " + utf8(comment);
}

std::string lines(const std::vector<std::u8string>& texts, std::string_view indent = "")
{
    std::string out;
    for (const std::u8string& t : texts)
        out += std::string(indent) + utf8(t) + "\n";
    return out;
}

std::string withLocation(const std::string& line, std::u8string_view location)
{
    return location.empty() ? line : line + "; " + utf8(location);
}

std::string expectedExplanation(const DiagnosisCase& c)
{
    const std::string line = verdictLine(c.code, c.englishComment);
    const bool accepted = c.code == 0;
    std::string text = "verdict: " + line + "\nfaults, in the order the check meets them:\n";
    text += c.explained.empty() ? "  no faults\n" : lines(c.explained, "  ");
    if (c.claimAndWeight)
        text += "claimed cost: " + std::to_string(c.claimAndWeight->first) +
                "\nweight of the listed vertices: " + std::to_string(c.claimAndWeight->second) + "\n";
    text += "jury's optimum: 3\nwhat each judge gives:\n";
    text += "  check: exit code " + std::to_string(c.code) + ", " + utf8(e2e::descriptionOf(c.code)) + "\n";
    text += "  check-kattis: exit code " + std::string(accepted ? "42" : "43") + ", " + line + "\n";
    text += "  check-cms: " +
            std::string(accepted ? "score 1.0, translate:success" : "score 0.0, " + utf8(c.englishComment)) + "\n";
    const int ejudge = accepted ? 0 : c.code == 2 ? 4 : 5;
    const std::u8string& ejudgeComment = c.englishEjudgeComment.empty() ? c.englishComment : c.englishEjudgeComment;
    const std::string ejudgeLine = withLocation(verdictLine(c.code, ejudgeComment), c.englishLocation);
    text += "  check-ejudge: exit code " + std::to_string(ejudge) + ", " + ejudgeLine + "\n";
    // A test's 100 points under ejudge's scoring checker; no share here.
    text += "  check-ejudge (scoring): exit code " + std::to_string(ejudge) + ", score " +
            (accepted ? "100" : "0") + ", " + ejudgeLine + "\n";
    return text;
}

Launch juryTool(std::vector<std::string> arguments)
{
    Launch launch(JURY_EXECUTABLE, std::move(arguments));
    launch.writesStandardOutput = true;
    return launch;
}

// The files of the test in a fresh directory: in.txt, ans.txt (the
// reference output, as Kattis and CMS have it), full.txt (the jury's
// answer file, as check and ejudge have it) and out.txt.
void writeTest(const TempDirectory& box, const std::string& output)
{
    box.write("in.txt", kInput);
    box.write("ans.txt", kReference);
    box.write("full.txt", kAnswer);
    box.write("out.txt", output);
    std::filesystem::remove_all(box.path("feedback"));
    std::filesystem::create_directory(box.path("feedback"));
}

class EveryChannel : public testing::TestWithParam<DiagnosisCase> {};

TEST_P(EveryChannel, CarriesWhatItsReaderMaySee)
{
    const DiagnosisCase& c = GetParam();
    const TempDirectory box;
    writeTest(box, c.output);
    const std::string line = verdictLine(c.code, c.comment);
    const bool accepted = c.code == 0;

    const Finished kattis = support::run(
        Launch(support::kattisProgram(), {"in.txt", "ans.txt", "feedback/", "team_message"}).readingFile("out.txt"), box);
    EXPECT_EQ(kattis.exitCode, accepted ? 42 : 43);
    EXPECT_EQ(kattis.console, "");
    EXPECT_EQ(box.read("feedback/judgemessage.txt"), line + "\n" + lines(c.judgeMessage));
    EXPECT_EQ(box.read("feedback/teammessage.txt"), accepted ? std::nullopt : std::optional(line + "\n"));

    Launch cmsLaunch(support::cmsProgram(), {"in.txt", "ans.txt", "out.txt"});
    cmsLaunch.writesStandardOutput = true;
    const Finished cms = support::run(cmsLaunch, box);
    EXPECT_EQ(cms.exitCode, 0);
    EXPECT_EQ(cms.standardOutput, accepted ? "1.0\n" : "0.0\n");
    EXPECT_EQ(cms.console, accepted ? "translate:success\n" : utf8(c.comment) + "\n");

    const Finished ejudge = support::run(Launch(support::ejudgeProgram(), {"in.txt", "out.txt", "full.txt"}), box);
    EXPECT_EQ(ejudge.exitCode, accepted ? 0 : c.code == 2 ? 4 : 5);
    const std::u8string& ejudgeComment = c.ejudgeComment.empty() ? c.comment : c.ejudgeComment;
    EXPECT_EQ(ejudge.console, withLocation(verdictLine(c.code, ejudgeComment), c.location) + "\n");
    EXPECT_LE(ejudge.console.size() - 1, std::size_t{120});

    // check itself says what it always said, on the console and in a
    // result file.
    const Finished check = support::run(support::shippedCheck({"in.txt", "out.txt", "full.txt"}), box);
    EXPECT_EQ(check.exitCode, c.code);
    EXPECT_EQ(check.console, e2e::consoleReport(c.code, c.comment));
    const Finished checkToFile =
        support::run(support::shippedCheck({"in.txt", "out.txt", "full.txt", "res.txt"}), box);
    EXPECT_EQ(checkToFile.exitCode, 0);
    EXPECT_EQ(checkToFile.console, "");
    EXPECT_EQ(box.read("res.txt"), e2e::resultFileText(c.code, c.comment));

    const Finished explain =
        support::run(juryTool({"explain", "--input", "in.txt", "--answer", "ans.txt", "--output", "out.txt"}), box);
    EXPECT_EQ(explain.exitCode, c.code);
    EXPECT_EQ(explain.standardOutput, expectedExplanation(c));
    EXPECT_EQ(explain.console, "");
}

std::string caseName(const testing::TestParamInfo<DiagnosisCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Outputs, EveryChannel, testing::ValuesIn(diagnosisCases()), caseName);

// A team output through a pipe cannot be read again: the judge message
// says so, and still names every fault the list shows.
TEST(JudgeMessage, SaysWhenAPipeHidesThePlaces)
{
    const TempDirectory box;
    writeTest(box, "");
    struct Case {
        std::string output;
        std::u8string message;
    };
    const std::vector<Case> cases{
        {"3\n2 x 4\n", u8"PE: Вместо \"x\" ожидалось целое число\nмест нет: вывод нельзя прочитать снова\n"},
        {"3\n2 4 3\n",
         u8"PC: Вершины неупорядочены\nвершина 3 на месте 3 списка стоит после 4\n"
         u8"мест нет: вывод нельзя прочитать снова\n"},
        {"3\n4 4 4\n", u8"WA: Не покрывает\nребро 1-2 не покрыто; всего непокрытых рёбер: 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const Finished run = support::run(
            Launch(support::kattisProgram(), {"in.txt", "ans.txt", "feedback/"}).readingPipe(c.output), box);
        EXPECT_EQ(run.exitCode, 43);
        EXPECT_EQ(box.read("feedback/judgemessage.txt"), utf8(c.message));
    }
}

// An edge the input lists twice, once each way, is one edge not covered.
TEST(JudgeMessage, CountsAnEdgeListedTwiceOnce)
{
    const TempDirectory box;
    box.write("in.txt", "3 3\n1 2\n2 1\n2 3\n1 5 1\n");
    box.write("ans.txt", "2\n");
    box.write("out.txt", "2\n3 3\n");
    std::filesystem::create_directory(box.path("feedback"));
    const Finished run = support::run(
        Launch(support::kattisProgram(), {"in.txt", "ans.txt", "feedback/"}).readingFile("out.txt"), box);
    EXPECT_EQ(run.exitCode, 43);
    EXPECT_EQ(box.read("feedback/judgemessage.txt"),
              utf8(u8"WA: Не покрывает\nребро 1-2 не покрыто; всего непокрытых рёбер: 1\n"));
}

TEST(Explain, SpeaksRussianWhenAskedAndFindsAPackagesTest)
{
    const TempDirectory box;
    box.write("problem/manifest.txt", "vc-jury manifest 1\n\ntest 01\ngraph g.clq\n");
    box.write("problem/tests/01/input.txt", kInput);
    box.write("problem/tests/01/answer.txt", kAnswer);
    box.write("out.txt", "3\n2 4 3\n");
    Launch russian = juryTool({"explain", "--package", "problem", "--test", "01", "--output", "out.txt"});
    russian.environment = {{"VC_CHECK_LANG", "ru"}};
    const Finished run = support::run(russian, box);
    EXPECT_EQ(run.exitCode, 6);
    EXPECT_EQ(run.standardOutput, utf8(u8"вердикт: PC: Вершины неупорядочены\n"
                                       u8"ошибки в том порядке, в каком их встречает проверка:\n"
                                       u8"  вершина 3 на месте 3 списка стоит после 4 (строка 2, столбец 5, байт 6)\n"
                                       u8"заявленная стоимость: 3\n"
                                       u8"вес перечисленных вершин: 3\n"
                                       u8"оптимум жюри: 3\n"
                                       u8"что даёт каждая система:\n"
                                       u8"  check: код возврата 6, PC Частично верный ответ\n"
                                       u8"  check-kattis: код возврата 43, PC: Вершины неупорядочены\n"
                                       u8"  check-cms: оценка 0.0, Вершины неупорядочены\n"
                                       u8"  check-ejudge: код возврата 5, PC: Вершины неупорядочены; строка 2, столбец 5, "
                                       u8"байт 6\n"
                                       u8"  check-ejudge (scoring): код возврата 5, оценка 0, PC: Вершины неупорядочены; "
                                       u8"строка 2, столбец 5, байт 6\n"));
}

// --test names a test of the package, a folder in its tests folder, and
// never a path out of it; a number written with other leading zeros than
// the test's is pointed to.
TEST(Explain, TakesOnlyATestOfThePackage)
{
    const TempDirectory box;
    box.write("problem/manifest.txt", "vc-jury manifest 1\n\ntest 05\ngraph g.clq\n");
    box.write("problem/tests/05/input.txt", kInput);
    box.write("problem/tests/05/answer.txt", kAnswer);
    box.write("elsewhere/input.txt", kInput);
    box.write("elsewhere/answer.txt", kAnswer);
    std::filesystem::create_directory_symlink("../../elsewhere", box.path("problem/tests/link"));
    box.write("out.txt", kReference);
    const std::string usage = "\nRun \"vc-jury explain --help\" for the options.\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"../../elsewhere", "no test ../../elsewhere in problem/tests"},
        {"05/../../../elsewhere", "no test 05/../../../elsewhere in problem/tests"},
        {"link", "no test link in problem/tests"},
        {".", "no test . in problem/tests"},
        {"5", "no test 5 in problem/tests; did you mean 05?"},
        {"005", "no test 005 in problem/tests; did you mean 05?"},
        {"6", "no test 6 in problem/tests"},
    };
    for (const auto& [test, message] : cases) {
        SCOPED_TRACE(test);
        const Finished run =
            support::run(juryTool({"explain", "--package", "problem", "--test", test, "--output", "out.txt"}), box);
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_EQ(run.console, "vc-jury explain: --test: " + message + usage);
        EXPECT_EQ(run.standardOutput, "");
    }
    const Finished found =
        support::run(juryTool({"explain", "--package", "problem", "--test", "05", "--output", "out.txt"}), box);
    EXPECT_EQ(found.exitCode, 0);
    // The package's judges speak Russian, as its manifest says by saying nothing.
    EXPECT_TRUE(found.standardOutput.starts_with(utf8(u8"вердикт: OK\n"))) << found.standardOutput;
}

TEST(Explain, ACoverBetterThanTheJurysFailsTheCheck)
{
    const TempDirectory box;
    box.write("in.txt", kInput);
    box.write("ans.txt", "4\n");  // the jury's optimum is wrong
    box.write("out.txt", kReference);
    const Finished run =
        support::run(juryTool({"explain", "--input", "in.txt", "--answer", "ans.txt", "--output", "out.txt"}), box);
    EXPECT_EQ(run.exitCode, 5);
    const std::string line = "FAIL: The contestant's answer is better than the jury's";
    EXPECT_EQ(run.standardOutput, "verdict: " + line +
                                      "\nfaults, in the order the check meets them:\n"
                                      "  a right cover of cost 3, but the jury's optimum is 4\n"
                                      "claimed cost: 3\nweight of the listed vertices: 3\njury's optimum: 4\n"
                                      "what each judge gives:\n  check: exit code 5, " +
                                      utf8(u8"ОШИБКА") + "\n  check-kattis: exit code 1, " + line +
                                      "\n  check-cms: exit code 1, " + line + "\n  check-ejudge: exit code 6, " + line +
                                      "\n  check-ejudge (scoring): exit code 6, " + line + "\n");
}

TEST(Explain, ABadCommandLineIsAFailedCheck)
{
    const TempDirectory box;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"explain", "--input", "in.txt", "--output", "out.txt"},
          std::vector<std::string>{"explain", "--package", "nowhere", "--test", "01", "--output", "out.txt"},
          std::vector<std::string>{"explain", "--input", "in.txt", "--answer", "ans.txt", "--output", "out.txt",
                                   "-x"}}) {
        const Finished run = support::run(juryTool(arguments), box);
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_TRUE(run.console.starts_with("vc-jury explain: ")) << run.console;
    }
    box.write("in.txt", kInput);
    box.write("ans.txt", kReference);
    box.write("out.txt", kReference);
    Launch german = juryTool({"explain", "--input", "in.txt", "--answer", "ans.txt", "--output", "out.txt"});
    german.environment = {{"VC_CHECK_LANG", "de"}};
    const Finished unknown = support::run(german, box);
    EXPECT_EQ(unknown.exitCode, 5);
    EXPECT_EQ(unknown.standardOutput, "");
    EXPECT_EQ(unknown.console, "vc-jury explain: VC_CHECK_LANG=de names no language: en or ru\n");
}

// An instance whose optimum, 3333, and cover "2 3 4" are easy to spot.
const std::string kSecretInput = "4 4\n1 2\n1 3\n1 4\n2 3\n5000 1111 1111 1111\n";
const std::string kSecretReference = "3333\n2 3 4\n";
const std::string kSecretAnswer = "3333\n4\n2 3 4 0\n1 3 0\n1 2 0\n1 0\n5000 1111 1111 1111\n";

// Outputs of every kind, none of whose tokens holds the optimum: right and
// wrong covers of right and wrong costs, vertices below 1 and above N,
// lists out of order, tokens that are no number or too large.
std::vector<std::string> manyOutputs()
{
    std::mt19937 random(20261222);
    const std::vector<std::string> costs{"0", "1111", "2222", "4444", "5000", "6111", "8333", "-1", "x", "$D05", ""};
    const std::vector<std::string> vertices{"1", "2", "3", "4", "5", "0", "-3", "40000", "y", "1.5"};
    std::vector<std::string> outputs{"6111\n1 2\n", "6111\n2 1\n", "3332\n2 3 4\n", "3334\n2 3 4\n"};
    for (int k = 0; k < 200; ++k) {
        std::string output = costs[random() % costs.size()] + "\n";
        const std::size_t length = random() % 6;
        for (std::size_t i = 0; i < length; ++i)
            output += vertices[random() % (k % 2 == 0 ? 5 : vertices.size())] + " ";
        outputs.push_back(output);
    }
    return outputs;
}

TEST(TeamChannels, NeverShowTheJurysOptimumOrItsCover)
{
    const TempDirectory box;
    box.write("in.txt", kSecretInput);
    box.write("ans.txt", kSecretReference);
    box.write("full.txt", kSecretAnswer);
    std::filesystem::create_directory(box.path("feedback"));
    const auto secret = [](const std::string& text) {
        return text.find("3333") != std::string::npos || text.find("2 3 4") != std::string::npos;
    };
    int judgeMessagesWithTheOptimum = 0;
    for (const std::string& output : manyOutputs()) {
        SCOPED_TRACE(output);
        ASSERT_EQ(output.find("3333"), std::string::npos);
        box.write("out.txt", output);
        std::filesystem::remove(box.path("feedback/teammessage.txt"));
        const Finished kattis = support::run(
            Launch(support::kattisProgram(), {"in.txt", "ans.txt", "feedback/", "team_message"}).readingFile("out.txt"),
            box);
        ASSERT_TRUE(kattis.exitCode == 42 || kattis.exitCode == 43) << kattis.exitCode;
        EXPECT_FALSE(secret(box.read("feedback/teammessage.txt").value_or("")));
        const std::string judgeMessage = box.read("feedback/judgemessage.txt").value_or("");
        judgeMessagesWithTheOptimum += judgeMessage.find("3333") != std::string::npos ? 1 : 0;

        Launch cmsLaunch(support::cmsProgram(), {"in.txt", "ans.txt", "out.txt"});
        cmsLaunch.writesStandardOutput = true;
        const Finished cms = support::run(cmsLaunch, box);
        EXPECT_EQ(cms.exitCode, 0);
        EXPECT_FALSE(secret(cms.standardOutput));
        EXPECT_FALSE(secret(cms.console));

        // ejudge may show its comment to contestants too: it holds no more.
        const Finished ejudge = support::run(Launch(support::ejudgeProgram(), {"in.txt", "out.txt", "full.txt"}), box);
        EXPECT_FALSE(secret(ejudge.console));
    }
    // The jury's own channel does name the optimum.
    EXPECT_GT(judgeMessagesWithTheOptimum, 10);
}

}  // namespace
