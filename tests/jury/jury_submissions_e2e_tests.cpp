// The jury's own submissions, named in the manifest, end to end: the built
// vc-jury packages them into the Kattis folder and DOMjudge's zip, runs
// each on every test and holds it to its folder's verdict, keeps the
// table of their times, derives the time limit from the accepted ones
// when the manifest sets none, and verify --package accepts what it wrote.
#include "e2e.hpp"
#include "jury_run.hpp"
#include "support/process.hpp"
#include "support/temp_directory.hpp"

#include "submissions.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using jury_e2e::linesOf;
using jury_e2e::programsDirectory;
using jury_e2e::vcJury;
using support::Finished;
using support::Launch;
using support::TempDirectory;

// Right, from the repository: the tool's own accepted solution.
std::string rightSource()
{
    return support::readWholeFile(JURY_SUBMISSIONS_DIR "/accepted/vertex_cover.cpp").value();
}
// The empty cover: wrong on the triangle, test 01.
const std::string kEmpty = "#include <cstdio>\nint main() { std::puts(\"0\\n\"); }\n";
const std::string kCrash = "#include <cstdlib>\nint main() { std::abort(); }\n";
const std::string kSleep = "#include <chrono>\n#include <thread>\n"
                           "int main() { std::this_thread::sleep_for(std::chrono::hours(1)); }\n";
// Wrong on the triangle (4 vertices), over any limit on the path (3).
const std::string kWrongThenSlow = "#include <chrono>\n#include <cstdio>\n#include <thread>\n"
                                   "int main() { int n = 0; if (std::scanf(\"%d\", &n) == 1 && n == 3) "
                                   "std::this_thread::sleep_for(std::chrono::hours(1)); std::puts(\"0\\n\"); }\n";

// Test 01 the triangle with its pendant, test 02 the path, a sample.
const std::string kTests = "\ntest 01\ngraph g/triangle.clq\n\ntest 02\ngraph g/path.clq\nsample yes\n";

void writeGraphs(const TempDirectory& box)
{
    box.write("g/triangle.clq", jury_e2e::kTriangleDimacs);
    box.write("g/path.clq", jury_e2e::kPathDimacs);
}

Finished package(const TempDirectory& box)
{
    return vcJury(box, {"package", "--no-pdf", "--manifest", "m.txt", "--out", "problem", "--programs",
                        programsDirectory()});
}

// A row of an aligned table: each cell with the column it starts at,
// cells two or more blanks apart; a measured time (0.01) in a cell as S.
std::vector<std::pair<std::size_t, std::string>> cells(const std::string& row)
{
    std::vector<std::pair<std::size_t, std::string>> out;
    for (std::size_t at = 0; at < row.size();) {
        std::size_t end = row.find("  ", at);
        end = end == std::string::npos ? row.size() : end;
        const std::string_view cell = std::string_view(row).substr(at, end - at);
        const bool measured = std::isdigit(static_cast<unsigned char>(cell.front())) && cell.find('.') != cell.npos;
        std::string shown = measured ? "S" : "";
        shown += measured ? cell.substr(std::min(cell.find(' '), cell.size())) : cell;
        out.emplace_back(at, shown);
        at = row.find_first_not_of(' ', end);
        at = at == std::string::npos ? row.size() : at;
    }
    return out;
}

// The table's cells, masked, each row's cells at the header's columns.
std::vector<std::vector<std::string>> tableOf(const std::vector<std::string>& rows)
{
    std::vector<std::vector<std::string>> table;
    const auto header = cells(rows.front());
    for (const std::string& row : rows) {
        table.emplace_back();
        const auto found = cells(row);
        EXPECT_EQ(found.size(), header.size()) << row;
        for (std::size_t c = 0; c < found.size(); ++c) {
            EXPECT_EQ(found[c].first, c < header.size() ? header[c].first : 0) << "column " << c << " of " << row;
            table.back().push_back(found[c].second);
        }
    }
    return table;
}

struct JurySubmission {
    std::string verdict;  // the folder
    std::string file;     // beside the manifest
    std::string source;
};

// Beside the tool's own, one of each verdict from the manifest, which sets
// no time limit: the accepted ones take a few milliseconds, so the limit
// derived is problemtools' least, 1 s.
TEST(JurySubmissions, EachGetsItsVerdictAndGoesIntoTheKattisFolderAndTheZip)
{
    const TempDirectory box;
    writeGraphs(box);
    const std::vector<JurySubmission> jury = {
        {"accepted", "solutions/fast.cpp", rightSource()},
        {"wrong_answer", "solutions/empty.cpp", kEmpty},
        {"run_time_error", "solutions/crash.cpp", kCrash},
        {"time_limit_exceeded", "solutions/sleep.cpp", kSleep},
    };
    std::string lines;
    for (const JurySubmission& s : jury) {
        box.write(s.file, s.source);
        lines += "submission " + s.verdict + " " + s.file + "\n";
    }
    const std::string manifest = "vc-jury manifest 1\n" + lines + kTests;
    box.write("m.txt", manifest);
    const Finished made = package(box);
    ASSERT_EQ(made.exitCode, 0) << made.console;
    const std::vector<std::string> report = {
        "submissions/accepted/fast.cpp: accepted on every test within 1 s",
        "submissions/accepted/vertex_cover.cpp: accepted on every test within 1 s",
        "submissions/run_time_error/crash.cpp: rejected on test 01 (run-time error (signal 6))",
        "submissions/time_limit_exceeded/sleep.cpp: over 1 s on test 01, 02",
        "submissions/wrong_answer/empty.cpp: rejected on test 01 (WA: Wrong answer)",
        "submissions/wrong_answer/greedy.cpp: accepted on every test",
        "submissions/wrong_answer/matching.cpp: rejected on test 01 (WA: Wrong answer)",
        "submissions/wrong_answer/unordered.cpp: rejected on test 01 (PC: The vertices are not in order)",
    };
    const std::vector<std::string> out = linesOf(made.standardOutput);
    ASSERT_GT(out.size(), 2 + report.size()) << made.standardOutput;
    EXPECT_EQ(std::vector<std::string>(out.begin() + 2, out.begin() + 2 + static_cast<long>(report.size())), report);

    for (const JurySubmission& s : jury) {
        const std::string inside = "submissions/" + s.verdict + "/" + std::filesystem::path(s.file).filename().string();
        SCOPED_TRACE(inside);
        EXPECT_EQ(box.read("problem/kattis/" + inside), s.source);
        Launch unzip("/usr/bin/unzip", {"-p", "problem/vertexcover.zip", inside});
        unzip.writesStandardOutput = true;
        EXPECT_EQ(support::run(unzip, box).standardOutput, s.source);
    }

    // The limit derived, everywhere, and stated in the package's manifest;
    // the jury's own keeps its submission lines and gets no limit.
    EXPECT_EQ(box.read("problem/kattis/.timelimit"), "1\n");
    const std::optional<std::string> copy = box.read("problem/manifest.txt");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->starts_with("vc-jury manifest 1\n"
                                  "# package derived the time limit from the accepted submissions' times "
                                  "(timing.txt)\n"
                                  "contest-time-limit 1\n" +
                                  lines))
        << *copy;
    const std::optional<std::string> written = box.read("m.txt");  // with the proofs
    EXPECT_TRUE(written->starts_with("vc-jury manifest 1\n" + lines + "\ntest 01\n")) << *written;

    // The times: printed, and kept beside the manifest's copy.
    const std::optional<std::string> timing = box.read("problem/timing.txt");
    ASSERT_TRUE(timing);
    EXPECT_NE(made.standardOutput.find(*timing), std::string::npos) << made.standardOutput;
    const std::vector<std::string> rows = linesOf(*timing);
    ASSERT_EQ(rows.size(), 6U) << *timing;
    EXPECT_TRUE(rows[0].starts_with("Time limit: 1 s, derived: the slowest accepted time, ")) << rows[0];
    EXPECT_TRUE(rows[0].ends_with(", times 5, rounded to whole seconds, at least 1 s (problemtools' rule)."))
        << rows[0];
    EXPECT_EQ(rows[2], "");
    EXPECT_EQ(tableOf({rows.begin() + 3, rows.end()}),
              (std::vector<std::vector<std::string>>{
                  {"test", "accepted/fast.cpp", "accepted/vertex_cover.cpp", "run_time_error/crash.cpp",
                   "time_limit_exceeded/sleep.cpp", "wrong_answer/empty.cpp", "wrong_answer/greedy.cpp",
                   "wrong_answer/matching.cpp", "wrong_answer/unordered.cpp"},
                  {"01", "S", "S", "S RTE", ">1.00 TLE", "S WA", "S", "S WA", "S PC"},
                  {"02", "S", "S", "-", ">1.00 TLE", "-", "S", "-", "-"},
              }));

    // verify --package takes the jury's submissions as the package holds
    // them, each where its manifest names it, and the zip the same.
    const Finished verified = vcJury(box, {"verify", "--package", "problem"});
    EXPECT_EQ(verified.exitCode, 0) << verified.console;
    std::filesystem::remove(box.path("problem/kattis/submissions/wrong_answer/empty.cpp"));
    box.write("problem/kattis/submissions/accepted/other.cpp", kEmpty);
    const Finished faulted = vcJury(box, {"verify", "--package", "problem"});
    EXPECT_EQ(faulted.exitCode, 1);
    EXPECT_NE(faulted.console.find("vc-jury verify: missing: kattis/submissions/wrong_answer/empty.cpp\n"),
              std::string::npos)
        << faulted.console;
    EXPECT_NE(faulted.console.find("vc-jury verify: extra: kattis/submissions/accepted/other.cpp\n"),
              std::string::npos)
        << faulted.console;
}

// A submission that does not get its folder's verdict: the package fails
// (exit 1), the submission named, and nothing is written.
struct WrongVerdict {
    std::string name;
    JurySubmission submission;
    std::string fault;  // the last line on the console

    friend void PrintTo(const WrongVerdict& c, std::ostream* os) { *os << c.name; }
};

std::vector<WrongVerdict> wrongVerdicts()
{
    const std::string limit = " does not finish within 0.5 s on test ";
    return {
        {"accepted_that_is_wrong",
         {"accepted", "empty.cpp", kEmpty},
         "accepted/empty.cpp is wrong on test 01: WA: Wrong answer (the claimed cost 0 is not the jury's optimum 2; "
         "edge 1-2 is not covered; uncovered edges in all: 4)"},
        {"accepted_over_the_limit",
         {"accepted", "sleep.cpp", kSleep},
         "accepted/sleep.cpp" + limit + "01 (over 1 s), 02 (over 1 s): the problem's limits must exclude these tests, "
                                        "or its intended solution reach them"},
        {"wrong_answer_that_is_right",
         {"wrong_answer", "fast.cpp", rightSource()},
         "wrong_answer/fast.cpp should get a wrong answer on some test, but passes every test"},
        {"wrong_answer_that_crashes",
         {"wrong_answer", "crash.cpp", kCrash},
         "wrong_answer/crash.cpp should get a wrong answer on some test, but its first rejection is on test 01: "
         "run-time error (signal 6)"},
        {"run_time_error_that_is_right",
         {"run_time_error", "fast.cpp", rightSource()},
         "run_time_error/fast.cpp should crash on some test, but passes every test"},
        {"time_limit_exceeded_that_finishes",
         {"time_limit_exceeded", "fast.cpp", rightSource()},
         "time_limit_exceeded/fast.cpp should exceed the time limit on some test and be accepted on the others, but "
         "finishes every test within 0.5 s"},
        {"time_limit_exceeded_that_is_wrong_elsewhere",
         {"time_limit_exceeded", "wrong.cpp", kWrongThenSlow},
         "time_limit_exceeded/wrong.cpp should exceed the time limit on some test and be accepted on the others, but "
         "is rejected on test 01: WA: Wrong answer"},
    };
}

class JuryVerdict : public testing::TestWithParam<WrongVerdict> {};

TEST_P(JuryVerdict, NotGotFailsThePackageNamingTheSubmission)
{
    const WrongVerdict& c = GetParam();
    const TempDirectory box;
    writeGraphs(box);
    box.write(c.submission.file, c.submission.source);
    box.write("m.txt", "vc-jury manifest 1\ncontest-time-limit 0.5\nsubmission " + c.submission.verdict + " " +
                           c.submission.file + "\n" + kTests);
    const Finished made = package(box);
    EXPECT_EQ(made.exitCode, 1);
    const std::vector<std::string> console = linesOf(made.console);
    ASSERT_FALSE(console.empty());
    EXPECT_EQ(console.back(), "vc-jury package: submissions/" + c.fault + "; nothing written");
    EXPECT_FALSE(box.exists("problem"));
}

INSTANTIATE_TEST_SUITE_P(Manifest, JuryVerdict, testing::ValuesIn(wrongVerdicts()), e2e::caseName<WrongVerdict>);

// problemtools' rule (verifyproblem: max(1, int(0.5 + slowest *
// time_multiplier)), the multiplier 5 by default): whole seconds, a half
// up, at least one.
TEST(JurySubmissions, TheDerivedLimitIsProblemtoolsRule)
{
    const std::vector<std::pair<double, double>> cases = {
        {0.0, 1}, {0.09, 1}, {0.29, 1}, {0.3, 2}, {0.41, 2}, {0.5, 3}, {0.69, 3}, {0.7, 4}, {1.23, 6}, {12.5, 63},
    };
    for (const auto& [slowest, limit] : cases)
        EXPECT_EQ(jury::derivedTimeLimit(slowest), limit) << slowest;
}

}  // namespace
