// The judges' protocols, end to end: every front end run as its judge runs
// it and vc-jury explain run on the same files must tell the same story.
// For each output of the table below (accepted, a wrong answer, a format
// error, vertices out of order at shares 0, 0.5 and 1, a failed check),
// each program's exit code, score and line are compared with the table's,
// and so are the lines explain gives for each judge: with the share and
// the language from the correct output's lines as CMS has it, from
// --partial-score, and from a package's manifest. Everything speaks
// English: check-kattis's lang=en, the correct output's "lang en",
// ejudge's VC_CHECK_LANG, the manifest's language (check's own texts are
// always Russian).
#include "jury_run.hpp"
#include "support/process.hpp"
#include "support/temp_directory.hpp"
#include "support/text.hpp"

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

using jury_e2e::kStarCover;
using jury_e2e::kStarInput;
using jury_e2e::kStarInstance;

// One output and what each judge's program gives for it.
struct ProtocolCase {
    std::string name;
    std::string output;
    std::string share;  // a partial answer's share, as the jury writes it
    int optimum = 3;    // the jury's; 4 makes the right cover better than it
    // check on the console: its exit code and verdict text.
    int checkCode;
    std::u8string checkText;
    // check-kattis: its exit code and the line that heads the judge message
    // (and is the team message of a rejected answer).
    int kattisCode;
    std::string kattisLine;
    // check-cms: its exit code, its score (empty: none) and its text.
    int cmsCode;
    std::string cmsScore;
    std::string cmsText;
    // check-ejudge: its exit code and line, and its score under the scoring
    // checker with 100 points a test (empty: none).
    int ejudgeCode;
    std::string ejudgeLine;
    std::string ejudgeScore;

    friend void PrintTo(const ProtocolCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kOutOfOrder = "PC: The vertices are not in order";
const std::string kOutOfOrderPlace = kOutOfOrder + "; line 2, column 5, byte 6";
const std::string kBetter = "FAIL: The contestant's answer is better than the jury's";

std::vector<ProtocolCase> protocolCases()
{
    return {
        {"accepted", "3\n2 3 4\n", "0.5", 3, 0, u8"ok", 42, "OK", 0, "1.0", "translate:success", 0, "OK", "100"},
        {"wrong_answer", "3\n4 4 4\n", "0.5", 3, 1, u8"WA Неверный ответ", 43, "WA: Not a vertex cover", 0, "0.0",
         "Not a vertex cover", 5, "WA: Not a vertex cover; edge 1-2", "0"},
        {"format_error", "3\n2 x 4\n", "0.5", 3, 2, u8"PE Неверный формат вывода", 43,
         "PE: Instead of \"x\" an integer expected", 0, "0.0", "Instead of \"x\" an integer expected", 4,
         utf8(u8"PE: Instead of “x” an integer expected; line 2, column 3, byte 4"), "0"},
        {"out_of_order_share_0", "3\n2 4 3\n", "0", 3, 6, u8"PC Частично верный ответ", 43, kOutOfOrder, 0, "0.0",
         "The vertices are not in order", 5, kOutOfOrderPlace, "0"},
        {"out_of_order_share_half", "3\n2 4 3\n", "0.5", 3, 6, u8"PC Частично верный ответ", 43, kOutOfOrder, 0,
         "0.5", "The vertices are not in order", 5, kOutOfOrderPlace, "50"},
        {"out_of_order_share_1", "3\n2 4 3\n", "1", 3, 6, u8"PC Частично верный ответ", 43, kOutOfOrder, 0, "1.0",
         "The vertices are not in order", 5, kOutOfOrderPlace, "100"},
        {"failed_check", "3\n2 3 4\n", "0.5", 4, 5, u8"ОШИБКА", 1, kBetter, 1, "", kBetter, 6, kBetter, ""},
    };
}

// The test's files: in.txt, ref.txt (the reference output, as Kattis has
// it), cms.txt (CMS's correct output, with its language and share),
// full.txt (the check's answer file, as check and ejudge have it), out.txt,
// and the package that vc-jury package would have written of it.
void writeTest(const TempDirectory& box, const ProtocolCase& c)
{
    const std::string optimum = std::to_string(c.optimum) + "\n";
    box.write("in.txt", kStarInput);
    box.write("ref.txt", optimum + kStarCover);
    box.write("cms.txt", optimum + kStarCover + "lang en\npartial_score " + c.share + "\n");
    box.write("full.txt", optimum + kStarInstance);
    box.write("out.txt", c.output);
    box.write("problem/manifest.txt",
              "vc-jury manifest 1\npartial-score " + c.share + "\nlanguage en\n\ntest 01\ngraph g.clq\n");
    box.write("problem/tests/01/input.txt", kStarInput);
    box.write("problem/tests/01/answer.txt", optimum + kStarInstance);
    std::filesystem::create_directories(box.path("feedback"));
}

// What explain must say each judge gives, from the table.
std::string expectedJudges(const ProtocolCase& c)
{
    const auto code = [](int k) { return "exit code " + std::to_string(k) + ", "; };
    const auto score = [](const std::string& s) { return s.empty() ? std::string() : "score " + s + ", "; };
    return "what each judge gives:\n"
           "  check: " + code(c.checkCode) + utf8(c.checkText) + "\n" +
           "  check-kattis: " + code(c.kattisCode) + c.kattisLine + "\n" +
           // CMS takes the score alone; the exit code says only that the check failed.
           "  check-cms: " + (c.cmsScore.empty() ? code(c.cmsCode) : score(c.cmsScore)) + c.cmsText + "\n" +
           "  check-ejudge: " + code(c.ejudgeCode) + c.ejudgeLine + "\n" +
           "  check-ejudge (scoring): " + code(c.ejudgeCode) + score(c.ejudgeScore) + c.ejudgeLine + "\n";
}

// explain's lines for the judges: the end of its output.
std::string judgesPart(const std::string& explained)
{
    const std::size_t at = explained.find("what each judge gives:\n");
    return at == std::string::npos ? explained : explained.substr(at);
}

Launch frontEnd(const std::string& program, std::vector<std::string> arguments)
{
    Launch launch(program, std::move(arguments));
    launch.writesStandardOutput = true;
    return launch;
}

std::string withLineEnd(const std::string& line) { return line.empty() ? line : line + "\n"; }

class EveryProtocol : public testing::TestWithParam<ProtocolCase> {};

TEST_P(EveryProtocol, FrontEndsAndExplainAgree)
{
    const ProtocolCase& c = GetParam();
    const TempDirectory box;
    writeTest(box, c);
    const bool failed = c.checkCode == 5;

    const Finished check = support::run(support::shippedCheck({"in.txt", "out.txt", "full.txt"}), box);
    EXPECT_EQ(check.exitCode, c.checkCode);
    EXPECT_TRUE(check.console.starts_with(utf8(c.checkText) + " ")) << check.console;

    std::filesystem::remove(box.path("feedback/teammessage.txt"));
    const Finished kattis = support::run(
        Launch(support::kattisProgram(), {"in.txt", "ref.txt", "feedback/", "lang=en", "team_message"})
            .readingFile("out.txt"),
        box);
    EXPECT_EQ(kattis.exitCode, c.kattisCode);
    const std::string judgeMessage = box.read("feedback/judgemessage.txt").value_or("");
    EXPECT_EQ(judgeMessage.substr(0, judgeMessage.find('\n')), c.kattisLine);
    const bool teamMessage = c.kattisCode == 43;
    EXPECT_EQ(box.read("feedback/teammessage.txt"), teamMessage ? std::optional(c.kattisLine + "\n") : std::nullopt);
    EXPECT_EQ(kattis.console, failed ? c.kattisLine + "\n" : "");

    const Finished cms = support::run(frontEnd(support::cmsProgram(), {"in.txt", "cms.txt", "out.txt"}), box);
    EXPECT_EQ(cms.exitCode, c.cmsCode);
    EXPECT_EQ(cms.standardOutput, withLineEnd(c.cmsScore));
    EXPECT_EQ(cms.console, c.cmsText + "\n");

    Launch ejudgeLaunch = frontEnd(support::ejudgeProgram(), {"in.txt", "out.txt", "full.txt"});
    ejudgeLaunch.environment = {{"VC_CHECK_LANG", "en"}};
    const Finished ejudge = support::run(ejudgeLaunch, box);
    EXPECT_EQ(ejudge.exitCode, c.ejudgeCode);
    EXPECT_EQ(ejudge.standardOutput, "");
    EXPECT_EQ(ejudge.console, c.ejudgeLine + "\n");

    Launch scoringLaunch = ejudgeLaunch;
    scoringLaunch.environment = {{"VC_CHECK_LANG", "en"},
                                 {"EJUDGE_SCORING_CHECKER", "1"},
                                 {"VC_TEST_SCORE", "100"},
                                 {"VC_PARTIAL_SCORE", c.share}};
    const Finished scoring = support::run(scoringLaunch, box);
    EXPECT_EQ(scoring.exitCode, c.ejudgeCode);
    EXPECT_EQ(scoring.standardOutput, withLineEnd(c.ejudgeScore));
    EXPECT_EQ(scoring.console, c.ejudgeLine + "\n");

    // explain with the share and the language wherever the jury has them.
    const std::vector<std::vector<std::string>> explains = {
        {"explain", "--input", "in.txt", "--answer", "cms.txt", "--output", "out.txt"},
        {"explain", "--input", "in.txt", "--answer", "ref.txt", "--partial-score", c.share, "--output", "out.txt"},
        {"explain", "--package", "problem", "--test", "01", "--output", "out.txt"},
    };
    for (const std::vector<std::string>& arguments : explains) {
        SCOPED_TRACE(arguments[3]);
        const Finished explain = jury_e2e::vcJury(box, arguments);
        EXPECT_EQ(explain.exitCode, c.checkCode);
        EXPECT_EQ(judgesPart(explain.standardOutput), expectedJudges(c));
        EXPECT_EQ(explain.console, "");
    }
}

std::string caseName(const testing::TestParamInfo<ProtocolCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Outputs, EveryProtocol, testing::ValuesIn(protocolCases()), caseName);

// A share that is none, on explain's command line or in a correct output,
// is refused as check-cms refuses it; a package without its manifest is
// no package explain can speak for.
TEST(ExplainShares, RefusesWhatNoJudgeWouldTake)
{
    const TempDirectory box;
    ProtocolCase c = protocolCases().front();
    c.share = "1.5";
    writeTest(box, c);
    const std::string usage = "\nRun \"vc-jury explain --help\" for the options.\n";

    const Finished option = jury_e2e::vcJury(
        box, {"explain", "--input", "in.txt", "--answer", "ref.txt", "--partial-score", "1.5", "--output", "out.txt"});
    EXPECT_EQ(option.exitCode, 5);
    EXPECT_EQ(option.standardOutput, "");
    EXPECT_EQ(option.console,
              "vc-jury explain: --partial-score: a share is 0 to 1 with at most two decimals, not \"1.5\"" + usage);

    const std::string refused = "FAIL: Invalid share of a partial answer \"1.5\" (cms.txt)";
    const Finished cms = support::run(frontEnd(support::cmsProgram(), {"in.txt", "cms.txt", "out.txt"}), box);
    EXPECT_EQ(cms.exitCode, 1);
    EXPECT_EQ(cms.console, refused + "\n");
    const Finished explain =
        jury_e2e::vcJury(box, {"explain", "--input", "in.txt", "--answer", "cms.txt", "--output", "out.txt"});
    EXPECT_EQ(explain.exitCode, 5);
    EXPECT_TRUE(explain.standardOutput.starts_with("verdict: " + refused + "\n")) << explain.standardOutput;
    EXPECT_NE(explain.standardOutput.find("  check-cms: exit code 1, " + refused + "\n"), std::string::npos)
        << explain.standardOutput;

    std::filesystem::remove(box.path("problem/manifest.txt"));
    const Finished noManifest =
        jury_e2e::vcJury(box, {"explain", "--package", "problem", "--test", "01", "--output", "out.txt"});
    EXPECT_EQ(noManifest.exitCode, 5);
    EXPECT_EQ(noManifest.console,
              "vc-jury explain: --package: problem has no manifest.txt: not a package vc-jury wrote" + usage);
}

}  // namespace
