// The front ends of the judges' protocols, end to end, each run exactly as
// its judge runs it:
//   check-kattis <in> <ans> <feedback dir>/ [flags] < team output   (Kattis, DOMjudge)
//   check-cms <in> <correct output> <contestant output>             (CMS)
//   check-ejudge <in> <output> <correct answer>                     (ejudge)
#include "e2e.hpp"
#include "support/instances.hpp"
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

using support::kPathInput;
using support::kPathOutput;

enum class Kind { Accepted, Rejected, Failed };

// One team output and what every front end must make of it: the verdict
// code (as the check's own codes) and the comment, and what check-ejudge
// adds to it: where the fault stands, when that fits in 120 bytes.
struct VerdictCase {
    std::string name;
    std::string output;
    int code;
    std::u8string comment;
    std::u8string ejudgeLocation = u8"";

    friend void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<VerdictCase> verdictCases()
{
    return {
        {"accepted", kPathOutput, 0, u8""},
        {"accepted_before_ctrl_z", "2 1 3\x1a junk", 0, u8""},
        {"vertex_above_n_weighs_nothing", "2 1 3 4", 0, u8""},
        {"uncovered", "2\n1\n", 1, u8"Не покрывает", u8"ребро 2-3"},
        {"wrong_cost", "3\n1 3\n", 1, u8"Неверный ответ"},
        {"wrong_sum", "2\n1 3 3\n", 1, u8"Не совпадает реальная и выведенная стоимости"},
        {"bad_vertex", "2\n0 1 3\n", 1, u8"Неверный номер вершины 0", u8"строка 2, столбец 1, байт 2"},
        {"unordered", "2\n3 1\n", 6, u8"Вершины неупорядочены", u8"строка 2, столбец 3, байт 4"},
        {"not_a_number", "2\n1 x\n", 2, u8"Вместо \"x\" ожидалось целое число", u8"строка 2, столбец 3, байт 4"},
        {"empty", "", 2, u8"Неожиданный конец файла, ожидалось целое число"},
        {"too_large", "2\n1 40000\n", 2, u8"Слишком большое число (ожидалось Integer)", u8"строка 2, столбец 3, байт 4"},
        {"too_long", "2\n" + std::string(256, '1'), 2, u8"Слишком длинная строка во входном файле"},
    };
}

// The one line a front end shows: the verdict's code and the comment.
std::string judgeLine(int code, std::u8string_view comment)
{
    const std::string prefix = code == 0 ? "OK" : code == 1 ? "WA" : code == 2 ? "PE" : code == 5 ? "FAIL" : "PC";
    return comment.empty() ? prefix : prefix + ": " + utf8(comment);
}

Kind kindOf(int code) { return code == 0 ? Kind::Accepted : code == 5 ? Kind::Failed : Kind::Rejected; }

// check-kattis as DOMjudge and problemtools call it, the team output on
// standard input through a pipe.
Launch kattis(std::vector<std::string> arguments, std::string teamOutput)
{
    return Launch(support::builtProgram("check-kattis"), std::move(arguments)).readingPipe(std::move(teamOutput));
}

struct KattisRun {
    Finished finished;
    std::optional<std::string> judgeMessage;
    bool teamMessage = false;
};

KattisRun runKattis(const TempDirectory& box, const std::string& output, std::vector<std::string> flags = {},
                    std::vector<support::Environment> environment = {})
{
    std::filesystem::remove_all(box.path("feedback"));
    std::filesystem::create_directory(box.path("feedback"));
    std::vector<std::string> arguments{"in.txt", "ans.txt", "feedback/"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    Launch launch = kattis(arguments, output);
    launch.environment = std::move(environment);
    KattisRun run{support::run(launch, box), box.read("feedback/judgemessage.txt"),
                  box.exists("feedback/teammessage.txt")};
    return run;
}

// The first line of a judge message; the jury's diagnosis may follow it
// (diagnosis_e2e_tests holds those lines).
std::optional<std::string> firstLine(const std::optional<std::string>& message)
{
    if (!message)
        return std::nullopt;
    return message->substr(0, message->find('\n') + 1);
}

void expectKattis(const KattisRun& run, int code, std::u8string_view comment)
{
    const Kind kind = kindOf(code);
    EXPECT_EQ(run.finished.exitCode, kind == Kind::Accepted ? 42 : kind == Kind::Rejected ? 43 : 1);
    EXPECT_EQ(firstLine(run.judgeMessage), judgeLine(code, comment) + "\n");
    if (kind != Kind::Rejected) {
        EXPECT_EQ(run.judgeMessage, judgeLine(code, comment) + "\n");
    }
    EXPECT_EQ(run.finished.console, kind == Kind::Failed ? judgeLine(code, comment) + "\n" : "");
    EXPECT_FALSE(run.teamMessage);
}

Finished runCms(const TempDirectory& box, std::vector<support::Environment> environment = {})
{
    Launch launch(support::builtProgram("check-cms"), {"in.txt", "ans.txt", "out.txt"});
    launch.writesStandardOutput = true;
    launch.environment = std::move(environment);
    return support::run(launch, box);
}

void expectCms(const Finished& run, int code, std::u8string_view comment)
{
    switch (kindOf(code)) {
    case Kind::Accepted:
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.standardOutput, "1.0\n");
        EXPECT_EQ(run.console, "translate:success\n");
        break;
    case Kind::Rejected:
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.standardOutput, "0.0\n");
        EXPECT_EQ(run.console, utf8(comment) + "\n");
        break;
    case Kind::Failed:
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_EQ(run.console, judgeLine(code, comment) + "\n");
        break;
    }
}

Finished runEjudge(const TempDirectory& box, std::vector<support::Environment> environment = {})
{
    Launch launch(support::builtProgram("check-ejudge"), {"in.txt", "out.txt", "ans.txt"});
    launch.environment = std::move(environment);
    return support::run(launch, box);
}

void expectEjudge(const Finished& run, int code, std::u8string_view comment, std::u8string_view location = u8"")
{
    const int expected = code == 0 ? 0 : code == 2 ? 4 : code == 5 ? 6 : 5;
    EXPECT_EQ(run.exitCode, expected);
    EXPECT_EQ(run.console, judgeLine(code, comment) + (location.empty() ? "" : "; " + utf8(location)) + "\n");
}

class EveryFrontEnd : public testing::TestWithParam<VerdictCase> {};

TEST_P(EveryFrontEnd, GivesTheVerdictInItsProtocol)
{
    const VerdictCase& c = GetParam();
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    box.write("out.txt", c.output);
    expectKattis(runKattis(box, c.output), c.code, c.comment);
    expectCms(runCms(box), c.code, c.comment);

    // ejudge hands over the jury's whole answer file instead.
    box.write("ans.txt", e2e::kPath);
    expectEjudge(runEjudge(box), c.code, c.comment, c.ejudgeLocation);
}

INSTANTIATE_TEST_SUITE_P(Outputs, EveryFrontEnd, testing::ValuesIn(verdictCases()), e2e::caseName<VerdictCase>);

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
    expectKattis(runKattis(box, "2\n1\n", {"lang=en"}), 1, u8"Not a vertex cover");
    expectKattis(runKattis(box, "2\n1\n", {}, {{"VC_CHECK_LANG", "en"}}), 1, u8"Not a vertex cover");
    // the flag wins over the environment
    expectKattis(runKattis(box, "2\n1\n", {"lang=ru"}, {{"VC_CHECK_LANG", "en"}}), 1, u8"Не покрывает");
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
    };
    std::filesystem::create_directory(box.path("feedback"));
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Finished run = support::run(kattis(c.arguments, kPathOutput).withArgv0("check-kattis"), box);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.console, utf8(c.message) + "\n");
    }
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
    expectEjudge(runEjudge(box, {{"VC_CHECK_LANG", "en"}}), 2, u8"Instead of \"x\" an integer expected",
                 u8"line 2, column 3, byte 4");
}

TEST(CmsFrontEnd, MissingContestantOutputIsRejected)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    expectCms(runCms(box), 2, u8"Отсутствует файл out.txt");
}

TEST(EjudgeFrontEnd, UsageFailure)
{
    const TempDirectory box;
    const Finished run =
        support::run(Launch(support::builtProgram("check-ejudge"), {"in.txt", "out.txt"}).withArgv0("C:\\EJ\\CHK.EXE"),
                     box);
    EXPECT_EQ(run.exitCode, 6);
    EXPECT_EQ(run.console, utf8(u8"FAIL: Тестирующая программа должна вызываться со следующими параметрами:  "
                                u8"CHK.EXE <input file> <output file> <correct answer file>\n"));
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
        EXPECT_TRUE(isSafeLine(ej.console));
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

// The input validator of a Kattis package: exactly the problem's input
// format on standard input, 42 when it holds, 43 with the fault otherwise.
TEST(InputValidator, HoldsTheInputFormatToTheLetter)
{
    struct Case {
        std::string input;
        int exitCode;
        std::u8string message;
    };
    const std::vector<Case> cases{
        {kPathInput, 42, u8""},
        {"0 0\n", 42, u8""},
        {"2 1\r\n1 2\r\n-5 32767\r\n", 42, u8""},
        {"3 2\n1 2\n2 3\n1 5 1\n7\n", 43, u8"Лишняя информация после весов (стандартный ввод)"},
        {"3 2\n1 2\n2 3\n1 5\n", 43, u8"Неожиданный конец файла, ожидалось целое число (стандартный ввод)"},
        {"3 2\n1 2\n2 4\n1 5 1\n", 43, u8"Неверный номер вершины 4 (стандартный ввод)"},
        {"32768 0\n", 43, u8"Слишком большое число (ожидалось Integer) (стандартный ввод)"},
        {"-1 0\n", 43, u8"Неверное число вершин -1 (стандартный ввод)"},
        {"1 -1\n1\n", 43, u8"Неверное число рёбер -1 (стандартный ввод)"},
        {"1 0\n1.5\n", 43, u8"Вместо \"1.5\" ожидалось целое число (стандартный ввод)"},
        {"", 43, u8"Неожиданный конец файла, ожидалось целое число (стандартный ввод)"},
    };
    const TempDirectory box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const Finished run = support::run(Launch(support::builtProgram("check-input"), {}).readingPipe(c.input), box);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.console, c.message.empty() ? "" : utf8(c.message) + "\n");
    }
}

}  // namespace
