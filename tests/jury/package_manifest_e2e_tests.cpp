// vc-jury package with a manifest, end to end: the manifest a folder of
// graphs makes, the one the jury writes, its refusals, each test's own
// options, the tests solved again only when their input changed, and a
// test that is not proven left out while the rest is packaged.
// The packages are made without the statement's PDFs and the submissions'
// runs (statement_submissions_e2e_tests.cpp tests those).
#include "e2e.hpp"
#include "jury_run.hpp"
#include "support/process.hpp"
#include "support/temp_directory.hpp"

#include <gtest/gtest.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using jury_e2e::programsDirectory;
using jury_e2e::vcJury;
using support::Finished;
using support::TempDirectory;

// What a run says, but its measured times and its solvers.
std::string withoutSolvers(const std::string& text) { return jury_e2e::withoutSolversAndSeconds(text); }

std::string packageLine(std::string_view counts)
{
    return "problem: " + std::string(counts) +
           "; kattis/ and vertexcover.zip (DOMjudge and Kattis), check/, cms/, ejudge/, tests/\n";
}

TEST(PackageManifest, AFolderOfGraphsMakesTheManifestThatPackagesItAgain)
{
    const TempDirectory box;
    box.write("graphs/a-triangle.clq", jury_e2e::kTriangleDimacs);
    box.write("graphs/b-path.clq", jury_e2e::kPathDimacs);
    box.write("graphs/NOTES.md", "where the graphs come from\n");
    box.write("graphs/old.txt", "p edge 1 0\n");
    std::filesystem::create_directory(box.path("graphs/sub"));
    const Finished made = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--graphs", "graphs", "--out", "problem", "--programs",
                                       programsDirectory(), "--write-manifest", "m.txt"});
    ASSERT_EQ(made.exitCode, 0) << made.console;
    EXPECT_EQ(made.console, "vc-jury package: skipped graphs/NOTES.md (.md files are notes, not graphs)\n"
                            "vc-jury package: skipped graphs/old.txt (.txt files are notes, not graphs)\n"
                            "vc-jury package: skipped graphs/sub (not a regular file)\n");
    EXPECT_EQ(withoutSolvers(made.standardOutput),
              "01: graphs/a-triangle.clq, 4 vertices, 4 edges, optimum 2 (solved: SOLVER, S s)\n"
              "02: graphs/b-path.clq, 3 vertices, 2 edges, optimum 1 (solved: SOLVER, S s)\n" +
                  packageLine("2 tests (2 solved, 0 proven before)"));
    const std::optional<std::string> manifest = box.read("m.txt");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(withoutSolvers(*manifest), "vc-jury manifest 1\n"
                                         "name vertexcover\n"
                                         "contest-time-limit 2\n"
                                         "memory 1024\n"
                                         "license unknown\n"
                                         "partial-score 0\n"
                                         "\n"
                                         "test 01\n"
                                         "graph graphs/a-triangle.clq\n"
                                         "format sniff\n"
                                         "complement no\n"
                                         "weights own\n"
                                         "sample no\n"
                                         "optimum 2 SOLVER S sha256:" +
                                             jury_e2e::kTriangleSha256 +
                                             "\n"
                                             "\n"
                                             "test 02\n"
                                             "graph graphs/b-path.clq\n"
                                             "format sniff\n"
                                             "complement no\n"
                                             "weights own\n"
                                             "sample yes\n"
                                             "optimum 1 SOLVER S sha256:" +
                                             jury_e2e::kPathSha256 + "\n");
    EXPECT_EQ(box.read("problem/manifest.txt"), manifest);

    // The manifest packages the same problem again, solving nothing, and
    // is left as it was.
    const Finished again = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out", "problem", "--programs",
                                        programsDirectory()});
    ASSERT_EQ(again.exitCode, 0) << again.console;
    EXPECT_EQ(withoutSolvers(again.standardOutput),
              "01: graphs/a-triangle.clq, 4 vertices, 4 edges, optimum 2 (proven before: SOLVER, S s)\n"
              "02: graphs/b-path.clq, 3 vertices, 2 edges, optimum 1 (proven before: SOLVER, S s)\n" +
                  packageLine("2 tests (0 solved, 2 proven before)"));
    EXPECT_EQ(box.read("m.txt"), manifest);
    EXPECT_EQ(box.read("problem/tests/02/output.txt"), "1\n2\n");
}

// Each test's own options; the manifest rewritten with the proofs alone
// added, its comments and the jury's choice of keys kept.
TEST(PackageManifest, EachTestHasItsOwnOptionsAndTheProofsAreWrittenBack)
{
    const TempDirectory box;
    box.write("path.clq", jury_e2e::kPathDimacs);
    box.write("w/heavy.txt", "5 9 4\n");
    const std::string manifest = "vc-jury manifest 1\n"
                                 "# a tiny problem\n"
                                 "name tiny\n"
                                 "contest-time-limit 1.5\n"
                                 "memory 256\n"
                                 "license cc by-sa\n"
                                 "rights-owner The jury of the contest\n"
                                 "partial-score 0.5\n"
                                 "scored-samples yes\n"
                                 "\n"
                                 "test plain\n"
                                 "graph path.clq\n"
                                 "format dimacs\n"
                                 "weights unit\n"
                                 "sample yes\n"
                                 "\n"
                                 "# its complement, heavier\n"
                                 "test heavy\n"
                                 "graph path.clq\n"
                                 "complement yes\n"
                                 "weights file w/heavy.txt\n";
    box.write("m.txt", manifest);
    const Finished made =
        vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out", "problem", "--programs", programsDirectory()});
    ASSERT_EQ(made.exitCode, 0) << made.console;
    EXPECT_EQ(made.console, "");
    EXPECT_EQ(box.read("problem/tests/plain/input.txt"), jury_e2e::kPathInput);
    EXPECT_EQ(box.read("problem/tests/plain/output.txt"), "1\n2\n");
    EXPECT_EQ(box.read("problem/kattis/data/sample/plain.in"), jury_e2e::kPathInput);
    EXPECT_EQ(box.read("problem/tests/heavy/input.txt"), "3 1\n1 3\n5 9 4\n");
    EXPECT_EQ(box.read("problem/tests/heavy/output.txt"), "4\n3\n");
    EXPECT_EQ(box.read("problem/kattis/data/secret/heavy.ans"), "4\n3\n");
    // The settings, as the judges' configurations state them.
    const std::optional<std::string> task = box.read("problem/cms/tiny/task.yaml");
    ASSERT_TRUE(task);
    for (const std::string setting : {"name: tiny\n", "time_limit: 1.5\n", "memory_limit: 256\n", "n_input: 2\n",
                                      "score_type_parameters: [[50, 1], [50, 1]]\n"})
        EXPECT_NE(task->find(setting), std::string::npos) << setting;
    EXPECT_EQ(box.read("problem/cms/tiny/output/output1.txt"), "4\n3\npartial_score 0.5\n");
    const std::optional<std::string> problem = box.read("problem/kattis/problem.yaml");
    ASSERT_TRUE(problem);
    for (const std::string setting : {"license: cc by-sa\n", "rights_owner: \"The jury of the contest\"\n"})
        EXPECT_NE(problem->find(setting), std::string::npos) << setting;

    // Each proof goes after its test's last key.
    std::string proven = manifest;
    proven.insert(proven.find("sample yes\n") + 11, "optimum 1 SOLVER S sha256:" + jury_e2e::kPathSha256 + "\n");
    proven += "optimum 4 SOLVER S sha256:3ad9367753098434a8b55bae46cd69a5fe254fd79afeef6ec86f941ec29ed793\n";
    EXPECT_EQ(withoutSolvers(box.read("m.txt").value_or("")), proven);
    EXPECT_EQ(box.read("problem/manifest.txt"), box.read("m.txt"));
    EXPECT_FALSE(std::filesystem::exists(box.path("m.txt.tmp")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(box.root()), {}), 4);  // m.txt, path.clq, w, problem
}

// Only the test whose graph changed is solved again; the other keeps its
// proof and the cover of the package it was proven for.
TEST(PackageManifest, OnlyTheTestWhoseInputChangedIsSolvedAgain)
{
    const TempDirectory box;
    box.write("a.clq", jury_e2e::kTriangleDimacs);
    box.write("b.clq", jury_e2e::kPathDimacs);
    box.write("m.txt", "vc-jury manifest 1\n\ntest 01\ngraph a.clq\n\ntest 02\ngraph b.clq\nsample yes\n");
    const std::vector<std::string> package = {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out", "problem",
                                              "--programs", programsDirectory()};
    ASSERT_EQ(vcJury(box, package).exitCode, 0);

    box.write("b.clq", "p edge 3 3\ne 1 2\ne 2 3\ne 1 3\n");
    const Finished changed = vcJury(box, package);
    ASSERT_EQ(changed.exitCode, 0) << changed.console;
    EXPECT_EQ(withoutSolvers(changed.standardOutput),
              "01: a.clq, 4 vertices, 4 edges, optimum 2 (proven before: SOLVER, S s)\n"
              "02: b.clq, 3 vertices, 3 edges, optimum 2 (solved: SOLVER, S s)\n" +
                  packageLine("2 tests (1 solved, 1 proven before)"));
    EXPECT_EQ(withoutSolvers(box.read("m.txt").value_or("")),
              "vc-jury manifest 1\n\ntest 01\ngraph a.clq\noptimum 2 SOLVER S sha256:" + jury_e2e::kTriangleSha256 +
                  "\n\ntest 02\ngraph b.clq\nsample yes\noptimum 2 SOLVER S "
                  "sha256:33c4d096b1070ed27d43f2391dfc8bd51f7a83c0d9fe2b944e094b9c7a018fe4\n");
    EXPECT_EQ(vcJury(box, {"verify", "--package", "problem"}).exitCode, 0);

    // A proof is reused only with the cover of the package it was made
    // for: without that package, every test is solved again.
    std::filesystem::remove_all(box.path("problem"));
    const Finished fresh = vcJury(box, package);
    ASSERT_EQ(fresh.exitCode, 0) << fresh.console;
    EXPECT_NE(fresh.standardOutput.find(packageLine("2 tests (2 solved, 0 proven before)")), std::string::npos)
        << fresh.standardOutput;
}

// On a terminal one line on standard error says which test package is
// on and what it does, each rewritten over the last and taken away before
// a test's line; in a pipe, or with --quiet, nothing.
TEST(PackageManifest, ShowsWhichTestItIsOnOnlyOnATerminal)
{
    const TempDirectory box;
    box.write("graphs/a-triangle.clq", jury_e2e::kTriangleDimacs);
    box.write("graphs/b-path.clq", jury_e2e::kPathDimacs);
    const auto onTerminal = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"package", "--no-pdf", "--no-submission-runs", "--out", "problem", "--programs", programsDirectory()});
        support::Launch launch(support::builtProgram("vc-jury"), arguments);
        launch.writesStandardOutput = true;
        return support::run(launch.on(support::Console::Terminal), box);
    };
    const std::string clear = "\r\x1b[K";
    const auto line = [](const std::string& text) { return "\rvc-jury package: " + text + "\x1b[K"; };
    const std::string one = "test 1/2 01 (graphs/a-triangle.clq): ";
    const std::string two = "test 2/2 02 (graphs/b-path.clq): ";

    const Finished solved = onTerminal({"--graphs", "graphs", "--write-manifest", "m.txt"});
    EXPECT_EQ(solved.exitCode, 0);
    EXPECT_EQ(solved.console, line(one + "reading") + line(two + "reading") + line(one + "solving") + clear +
                                  line(two + "solving") + clear + line("writing problem") + clear);
    // Proven before: nothing is solved.
    const Finished again = onTerminal({"--manifest", "m.txt"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.console, line(one + "reading") + line(two + "reading") + clear + line("writing problem") + clear);

    const Finished quiet = onTerminal({"--manifest", "m.txt", "--quiet"});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.console, "");
    const Finished piped =
        vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out", "problem", "--programs", programsDirectory()});
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.console, "");

    // A refusal is written on a line of its own.
    box.write("empty.clq", "p edge 0 0\n");
    box.write("bad.txt", "vc-jury manifest 1\n\ntest 01\ngraph graphs/b-path.clq\n\ntest 02\ngraph empty.clq\n");
    const Finished refused = onTerminal({"--manifest", "bad.txt"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.console, line("test 1/2 01 (graphs/b-path.clq): reading") +
                                   line("test 2/2 02 (empty.clq): reading") + clear +
                                   "vc-jury package: ./empty.clq (test 02): 0 vertices: the input format takes 1 to "
                                   "32767\n");
}

// brock200_1's complement takes the solvers seconds at least.
TEST(PackageManifest, ATestNotProvenIsReportedAndTheRestPackaged)
{
    const TempDirectory box;
    box.write("path.clq", jury_e2e::kPathDimacs);
    std::filesystem::copy_file(JURY_GRAPHS_DIR "/brock200_1.clq", box.path("brock200_1.clq"));
    const std::string manifest =
        "vc-jury manifest 1\n\ntest 01\ngraph path.clq\nsample yes\n\ntest 02\ngraph brock200_1.clq\ncomplement yes\n";
    box.write("m.txt", manifest);
    const Finished made = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out", "problem", "--time-limit", "0.01",
                                       "--programs", programsDirectory()});
    EXPECT_EQ(made.exitCode, 3);
    EXPECT_TRUE(made.console.starts_with("vc-jury package: 02: not proven within 0.01 s: optimum between "))
        << made.console;
    EXPECT_TRUE(made.console.ends_with("; left out of the package\nvc-jury package: 1 test not proven, left out\n"))
        << made.console;
    EXPECT_EQ(withoutSolvers(made.standardOutput),
              "01: path.clq, 3 vertices, 2 edges, optimum 1 (solved: SOLVER, S s)\n" +
                  packageLine("1 test (1 solved, 0 proven before)"));
    EXPECT_EQ(box.read("problem/tests/01/output.txt"), "1\n2\n");
    EXPECT_FALSE(box.exists("problem/tests/02"));
    EXPECT_FALSE(box.exists("problem/kattis/data/secret/02.in"));
    // The manifest keeps the test, unproven; the package's copy holds only
    // what the package holds, and verifies.
    EXPECT_EQ(withoutSolvers(box.read("m.txt").value_or("")),
              "vc-jury manifest 1\n\ntest 01\ngraph path.clq\nsample yes\noptimum 1 SOLVER S sha256:" +
                  jury_e2e::kPathSha256 + "\n\ntest 02\ngraph brock200_1.clq\ncomplement yes\n");
    EXPECT_EQ(withoutSolvers(box.read("problem/manifest.txt").value_or("")),
              "vc-jury manifest 1\n\ntest 01\ngraph path.clq\nsample yes\noptimum 1 SOLVER S sha256:" +
                  jury_e2e::kPathSha256 + "\n\n");
    const Finished verified = vcJury(box, {"verify", "--package", "problem"});
    EXPECT_EQ(verified.exitCode, 0) << verified.console;
}

// A manifest that cannot be rewritten (here: a limit on the size of the
// files the tool writes, past which a write fails) is left as it was, with
// no temporary file beside it, and nothing is packaged.
TEST(PackageManifest, AManifestThatCannotBeRewrittenIsLeftAsItWas)
{
    const TempDirectory box;
    box.write("a.clq", jury_e2e::kTriangleDimacs);
    const std::string manifest = "vc-jury manifest 1\n\ntest 01\ngraph a.clq\n";
    box.write("m.txt", manifest);
    support::Launch launch(support::builtProgram("vc-jury"), {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out", "problem",
                                                              "--programs", programsDirectory()});
    launch.writesStandardOutput = true;
    // The proof makes the manifest longer than this.
    const auto limitFiles = [size = manifest.size() + 20] {
        const rlimit limit{size, size};
        return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? 0 : 126;
    };
    const Finished run = support::run(launch.before(limitFiles), box);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.console, "vc-jury package: cannot write m.txt: File too large\n");
    EXPECT_EQ(box.read("m.txt"), manifest);
    EXPECT_FALSE(box.exists("problem"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(box.root()), {}), 2);  // a.clq, m.txt
}

// The complete graph on n vertices in DIMACS.
std::string completeDimacs(int n)
{
    std::string text = "p edge " + std::to_string(n) + " " + std::to_string(n * (n - 1) / 2) + "\n";
    for (int u = 1; u <= n; ++u)
        for (int v = u + 1; v <= n; ++v)
            text += "e " + std::to_string(u) + " " + std::to_string(v) + "\n";
    return text;
}

struct Unfit {
    std::string name;
    std::string graph;  // bad.clq
    std::string options;  // its lines in the manifest after graph
    std::string fault;  // after "vc-jury package: "

    friend void PrintTo(const Unfit& c, std::ostream* os) { *os << c.name; }
};

std::vector<Unfit> unfitTests()
{
    const std::string in = "./bad.clq (test 02): ";
    const std::string weights = ": the input format takes weights 1 to 32767";
    return {
        {"no_vertex", "p edge 0 0\n", "", in + "0 vertices: the input format takes 1 to 32767"},
        {"a_million_edges_and_more", completeDimacs(1415), "",
         in + "1000405 edges: the input format takes at most 1000000"},
        {"a_complement_of_a_million_edges_and_more", "p edge 1500 1\ne 1 2\n", "complement yes\n",
         "./bad.clq, complemented (test 02): 1124249 edges: the input format takes at most 1000000"},
        {"a_weight_of_0_from_a_file", jury_e2e::kPathDimacs, "weights file w.txt\n",
         in + "vertex 2 weighs 0" + weights},
        {"random_weights_of_0", jury_e2e::kPathDimacs, "weights random:5:0:0\n", in + "vertex 1 weighs 0" + weights},
        {"a_negative_weight_of_its_own", "3 2\n1 2\n2 3\n1 -3 1\n", "", in + "vertex 2 weighs -3" + weights},
        {"a_loop", "p edge 3 2\ne 1 2\ne 3 3\n", "", "./bad.clq: line 3: loop at vertex 3"},
    };
}

class UnfitTest : public testing::TestWithParam<Unfit> {};

// A test that the package's own input validator would refuse is refused
// before any test is solved: nothing is written, the manifest is kept.
TEST_P(UnfitTest, IsRefusedBeforeAnySolving)
{
    const Unfit& c = GetParam();
    const TempDirectory box;
    box.write("path.clq", jury_e2e::kPathDimacs);
    box.write("bad.clq", c.graph);
    box.write("w.txt", "1 0 1\n");
    const std::string manifest =
        "vc-jury manifest 1\n\ntest 01\ngraph path.clq\n\ntest 02\ngraph bad.clq\n" + c.options;
    box.write("m.txt", manifest);
    const Finished run =
        vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out", "problem", "--programs", programsDirectory()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.console, "vc-jury package: " + c.fault + "\n");
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_FALSE(box.exists("problem"));
    EXPECT_EQ(box.read("m.txt"), manifest);
}

INSTANTIATE_TEST_SUITE_P(PackageManifest, UnfitTest, testing::ValuesIn(unfitTests()), e2e::caseName<Unfit>);

struct Malformed {
    std::string name;
    std::string text;
    std::string fault;  // after "m.txt:"

    friend void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }
};

const std::string kHeader = "vc-jury manifest 1\n";
const std::string kTest = "test 01\ngraph g.clq\n";

std::vector<Malformed> malformedManifests()
{
    const std::string digest = std::string(64, 'a');
    return {
        {"empty", "", "1: the manifest is empty; its first line is \"vc-jury manifest 1\""},
        {"another_header", "vc-jury manifest 2\n" + kTest, "1: the first line is \"vc-jury manifest 1\""},
        {"no_line_end_at_the_end", kHeader + "test 01\ngraph g.clq", "3: the last line has no line end (LF)"},
        {"cr_lf", kHeader + "test 01\r\ngraph g.clq\n", "2: the line ends with CR LF: lines end with LF alone"},
        {"cr_lf_throughout", "vc-jury manifest 1\r\ntest 01\r\ngraph g.clq\r\n",
         "1: the line ends with CR LF: lines end with LF alone"},
        {"cr_inside_a_line", kHeader + "test 01\rgraph g.clq\n", "2: a CR: lines end with LF alone"},
        {"tab", kHeader + "test 01\ngraph\tg.clq\n", "3: a tab: keys and values are separated by one blank"},
        {"blank_at_the_end", kHeader + "test 01 \ngraph g.clq\n", "2: a blank at the start or the end of the line"},
        {"indented", kHeader + "test 01\n  graph g.clq\n", "3: a blank at the start or the end of the line"},
        {"two_blanks", kHeader + "test  01\ngraph g.clq\n", "2: two blanks after \"test\""},
        {"key_without_value", kHeader + "test 01\ngraph g.clq\nsample\n", "4: \"sample\" wants a value after a blank"},
        {"unknown_setting", kHeader + "title Vertex cover\n" + kTest,
         "2: unknown setting \"title\" (a test's keys come after its test line)"},
        {"setting_twice", kHeader + "memory 256\nmemory 512\n" + kTest, "3: \"memory\" a second time"},
        {"memory_not_a_number", kHeader + "memory 1G\n" + kTest,
         "2: memory is a whole number from 1 to 1048576, not \"1G\""},
        {"contest_time_limit_in_microseconds", kHeader + "contest-time-limit 1.0005\n" + kTest,
         "2: contest-time-limit: a number of seconds above 0, at most a day, in whole milliseconds, not \"1.0005\""},
        {"name_in_capitals", kHeader + "name VC\n" + kTest, "2: name: lower-case letters, digits, _ and -, not \"VC\""},
        {"license_unknown_to_problemtools", kHeader + "license mit\n" + kTest,
         "2: license is one of problemtools': unknown, public domain, cc0, cc by, cc by-sa, educational or "
         "permission, not \"mit\""},
        {"license_without_owner", kHeader + "name vc\nlicense cc0\n" + kTest, "3: a license of cc0 wants rights-owner"},
        {"owner_of_no_license", kHeader + "rights-owner The jury\n" + kTest,
         "2: a license of unknown has no rights owner"},
        {"partial_score_in_thousandths", kHeader + "partial-score 0.125\n" + kTest,
         "2: partial-score is 0 to 1 with at most two decimals, not \"0.125\""},
        {"no_test", kHeader + "name vc\n", "2: no test: each starts with test NAME"},
        {"submission_of_an_unknown_verdict", kHeader + "submission accepted_fast x.cpp\n" + kTest,
         "2: submission is VERDICT FILE, the verdict accepted, wrong_answer, time_limit_exceeded or run_time_error, "
         "not \"accepted_fast x.cpp\""},
        {"submission_without_file", kHeader + "submission accepted\n" + kTest,
         "2: submission is VERDICT FILE, the verdict accepted, wrong_answer, time_limit_exceeded or run_time_error, "
         "not \"accepted\""},
        {"submission_in_python", kHeader + "submission accepted sol/fast.py\n" + kTest,
         "2: submission accepted/fast.py is in Python: package compiles and runs C++ alone (.cpp, .cc, .cxx, .c++)"},
        {"submission_of_no_known_language", kHeader + "submission accepted fast.f90\n" + kTest,
         "2: submission accepted/fast.f90 is in no language known by its extension: package compiles and runs C++ "
         "alone (.cpp, .cc, .cxx, .c++)"},
        {"submission_name_starting_with_a_dot", kHeader + "submission accepted sol/.fast.cpp\n" + kTest,
         "2: a submission's file name is letters, digits, _, . and -, a letter or digit at each end, not "
         "\".fast.cpp\""},
        {"submission_twice", kHeader + "submission accepted a/x.cpp\nsubmission accepted b/x.cpp\n" + kTest,
         "3: a second submission named accepted/x.cpp"},
        {"submission_in_a_test", kHeader + kTest + "submission accepted x.cpp\n",
         "4: submission lines come before the first test, among the settings"},
        {"submission_named_as_the_tools_own", kHeader + "submission accepted mine/vertex_cover.cpp\n" + kTest,
         "2: submission accepted/vertex_cover.cpp: the package's own submission has that name"},
        {"submission_missing", kHeader + "submission accepted missing.cpp\n" + kTest,
         "2: cannot read the submission ./missing.cpp"},
        {"test_name_a_path", kHeader + "test ../01\ngraph g.clq\n",
         "2: test is up to 32 letters, digits, _ and -, not \"../01\""},
        {"two_tests_of_one_name", kHeader + kTest + kTest, "4: a second test named 01"},
        // Windows' file systems: names that differ only in case are one,
        // and a device's name is no file's.
        {"two_tests_one_but_for_case", kHeader + "test a\ngraph g.clq\ntest A\ngraph g.clq\n",
         "4: test A and test a differ only in case, which Windows does not tell apart"},
        {"test_named_con", kHeader + "test CON\ngraph g.clq\n", "2: test \"CON\" is a device's name on Windows, not a file's"},
        {"test_named_nul", kHeader + "test nul\ngraph g.clq\n", "2: test \"nul\" is a device's name on Windows, not a file's"},
        {"test_named_com1", kHeader + "test Com1\ngraph g.clq\n",
         "2: test \"Com1\" is a device's name on Windows, not a file's"},
        {"test_named_lpt9", kHeader + "test lpt9\ngraph g.clq\n",
         "2: test \"lpt9\" is a device's name on Windows, not a file's"},
        {"unknown_key", kHeader + kTest + "wieghts unit\n", "4: unknown key \"wieghts\" in test 01"},
        {"key_twice", kHeader + kTest + "sample yes\nsample no\n", "5: \"sample\" a second time in test 01"},
        {"no_graph", kHeader + "test 01\nsample yes\n", "2: test 01 has neither graph FILE nor generate FAMILY"},
        {"graph_and_generate", kHeader + kTest + "generate grid:rows=2\n", "4: test 01 has both graph and generate"},
        {"generated_without_seed", kHeader + "test 01\ngenerate grid:rows=2\n",
         "2: test 01 is generated but has no seed"},
        {"seed_of_a_file", kHeader + kTest + "seed 4\n",
         "4: seed belongs to a generated graph: generate comes before it"},
        {"seed_negative", kHeader + "test 01\ngenerate grid\nseed -4\n",
         "4: seed is a whole number from 0 to 18446744073709551615, not \"-4\""},
        {"format_unknown", kHeader + kTest + "format pace2\n", "4: format is sniff, dimacs, pace or input, not \"pace2\""},
        {"complement_true", kHeader + kTest + "complement true\n", "4: complement is yes or no, not \"true\""},
        {"weights_bare_file", kHeader + kTest + "weights w.txt\n",
         "4: weights is own, unit, random:SEED:LO:HI or file PATH, not \"w.txt\""},
        {"optimum_without_digest", kHeader + kTest + "optimum 5 cliquer 0.12\n",
         "4: optimum is C SOLVER SECONDS sha256:DIGEST, not \"5 cliquer 0.12\""},
        {"optimum_negative", kHeader + kTest + "optimum -5 cliquer 0.12 sha256:" + digest + "\n",
         "4: the optimum is a whole number from 0 to 1073676289, not \"-5\""},
        // Seconds past a year would not read back as the value written.
        {"optimum_seconds_past_a_year", kHeader + kTest + "optimum 5 cbc 1e300 sha256:" + digest + "\n",
         "4: a number of seconds from 0 to 31536000 (a year), not \"1e300\""},
        {"optimum_seconds_just_past_a_year", kHeader + kTest + "optimum 5 cbc 31536000.01 sha256:" + digest + "\n",
         "4: a number of seconds from 0 to 31536000 (a year), not \"31536000.01\""},
        {"optimum_of_an_unknown_solver", kHeader + kTest + "optimum 5 gurobi 0.12 sha256:" + digest + "\n",
         "4: the solver is reductions, or dense, cliquer, cbc and branch, one or more joined by + in that order, not "
         "\"gurobi\""},
        {"digest_in_capitals", kHeader + kTest + "optimum 5 cbc 0.12 sha256:" + std::string(64, 'A') + "\n",
         "4: the digest is sha256: and 64 lower-case hex digits, not \"sha256:" + std::string(64, 'A') + "\""},
        {"digest_short", kHeader + kTest + "optimum 5 cbc 0.12 sha256:abc\n",
         "4: the digest is sha256: and 64 lower-case hex digits, not \"sha256:abc\""},
        // Test groups: declared among the settings, each secret test in
        // one, their points a task's 100.
        {"group_without_points", kHeader + "group small\n" + kTest, "2: group is NAME POINTS, not \"small\""},
        {"group_points_not_whole", kHeader + "group small 12.5\n" + kTest,
         "2: a group's points are a whole number from 0 to 100, not \"12.5\""},
        {"group_points_above_100", kHeader + "group small 101\n" + kTest,
         "2: a group's points are a whole number from 0 to 100, not \"101\""},
        {"group_name_a_path", kHeader + "group ../all 100\n" + kTest,
         "2: a group's name is up to 32 letters, digits, _ and -, not \"../all\""},
        {"group_twice", kHeader + "group a 50\ngroup a 50\n" + kTest, "3: a second group named a"},
        {"groups_one_but_for_case", kHeader + "group a 50\ngroup A 50\n" + kTest,
         "3: group A and group a differ only in case, which Windows does not tell apart"},
        {"group_declared_among_the_tests", kHeader + kTest + "group a 100\n",
         "4: group NAME POINTS lines come before the first test, among the settings; a test's group line names one"},
        {"test_of_an_undeclared_group", kHeader + "group a 100\n" + kTest + "group b\n",
         "5: test 01's group \"b\" is not declared: group NAME POINTS among the settings declares it"},
        {"test_in_two_groups", kHeader + "group a 50\ngroup b 50\n" + kTest + "group a\ngroup b\n",
         "7: \"group\" a second time in test 01"},
        {"sample_in_a_group", kHeader + "group a 100\ntest 01\ngraph g.clq\ngroup a\nsample yes\ntest 02\ngraph g.clq\ngroup a\n",
         "5: test 01 is a sample, and a sample is in no group"},
        {"secret_test_in_no_group", kHeader + "group a 100\n" + kTest + "group a\ntest 02\ngraph g.clq\n",
         "6: test 02 is in no group: with groups, every test but the samples is in one"},
        {"group_without_tests", kHeader + "group a 60\ngroup b 40\n" + kTest + "group a\n", "3: group b has no test"},
        {"group_points_not_summing_to_100",
         kHeader + "group a 60\ngroup b 30\n" + kTest + "group a\ntest 02\ngraph g.clq\ngroup b\n",
         "3: the groups' points sum to 90, not 100: CMS and ejudge score a task out of 100"},
        {"scored_samples_with_groups", kHeader + "scored-samples yes\ngroup a 100\n" + kTest + "group a\n",
         "2: scored-samples: with groups the samples earn nothing, the groups' points being the whole score"},
    };
}

class RefusedManifest : public testing::TestWithParam<Malformed> {};

// One fault a manifest, named with its line; nothing is solved or written.
TEST_P(RefusedManifest, NamesTheLine)
{
    const Malformed& c = GetParam();
    const TempDirectory box;
    box.write("g.clq", jury_e2e::kPathDimacs);
    box.write("m.txt", c.text);
    const Finished run = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out", "problem"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.console, "vc-jury package: m.txt:" + c.fault + "\n");
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_FALSE(box.exists("problem"));
    EXPECT_EQ(box.read("m.txt"), c.text);
}

INSTANTIATE_TEST_SUITE_P(Lines, RefusedManifest, testing::ValuesIn(malformedManifests()),
                         e2e::caseName<Malformed>);

// A generated test is the instance vc-jury generate writes for the same
// family and seed, byte for byte; a family it refuses is refused with the
// same reason.
TEST(PackageManifest, AGeneratedTestIsTheInstanceGenerateWrites)
{
    const TempDirectory box;
    box.write("m.txt", kHeader + "test 01\ngenerate grid:rows=2,cols=3,w=1..9\nseed 7\n");
    const Finished run = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out", "problem"});
    ASSERT_EQ(run.exitCode, 0) << run.console;
    ASSERT_EQ(vcJury(box, {"generate", "grid:rows=2,cols=3,w=1..9", "--seed", "7", "--out", "g.txt"}).exitCode, 0);
    EXPECT_EQ(box.read("problem/tests/01/input.txt"), box.read("g.txt"));

    box.write("n.txt", kHeader + "test 01\ngenerate grid:rows=2,cols=2,w=0..3\nseed 7\n");
    const Finished refused = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--manifest", "n.txt", "--out", "other"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.console.find("w wants LO..HI or one weight, within 1..32767, not \"0..3\""), std::string::npos)
        << refused.console;
    EXPECT_FALSE(box.exists("other"));
}

TEST(PackageManifest, OptionsThatAManifestSetsForEachTestAreRefusedBesideIt)
{
    const TempDirectory box;
    box.write("m.txt", kHeader + kTest);
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"--complement"}, {"--weights", "unit"}, {"--samples", "2"},
          {"--write-manifest", "n.txt"}, {"--graphs", "g.clq"}}) {
        std::vector<std::string> arguments = {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out", "problem"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const Finished run = vcJury(box, arguments);
        EXPECT_EQ(run.exitCode, 2) << extra.front();
        EXPECT_TRUE(run.console.starts_with("vc-jury package: ")) << run.console;
    }
}

}  // namespace

namespace {

// Graphs the reductions do not settle alone, one a family, so that the
// engine asked for has a piece to search and its name reaches the manifest.
const std::vector<std::string> kFamilies = {
    "tree:n=40",          "forest:n=40,trees=3",      "bipartite:n=40,deg=4", "grid:rows=6,cols=7",
    "strip:width=3,length=12", "planted:n=40,deg=5", "random:n=30,deg=8",    "geometric:n=40,deg=8"};

class ManifestRoundTrip : public testing::TestWithParam<std::string> {};

// Whatever engine proves a test, the manifest that records it packages
// the problem again and verifies it: the names written are names read.
TEST_P(ManifestRoundTrip, EveryEngineAndFamilyIsReadBack)
{
    const std::string& engine = GetParam();
    const TempDirectory box;
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        const Finished made = vcJury(box, {"generate", kFamilies[i] + ",w=1..9", "--seed", std::to_string(i + 1),
                                           "--out", "graphs/" + std::to_string(i) + ".in"});
        ASSERT_EQ(made.exitCode, 0) << made.console;
    }
    const Finished first = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--graphs", "graphs",
                                        "--solver", engine, "--write-manifest", "m.txt", "--out", "problem"});
    ASSERT_EQ(first.exitCode, 0) << first.console;
    const std::optional<std::string> manifest = box.read("m.txt");
    ASSERT_TRUE(manifest);
    if (engine != "auto") {
        EXPECT_NE(manifest->find(" " + engine + " "), std::string::npos) << *manifest;
    }

    const Finished again = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt",
                                        "--out", "problem"});
    ASSERT_EQ(again.exitCode, 0) << again.console;
    EXPECT_EQ(again.standardOutput.find("(solved: "), std::string::npos) << again.standardOutput;
    EXPECT_EQ(box.read("m.txt"), manifest);
    const Finished verified = vcJury(box, {"verify", "--package", "problem"});
    EXPECT_EQ(verified.exitCode, 0) << verified.console << verified.standardOutput;
}

INSTANTIATE_TEST_SUITE_P(Engines, ManifestRoundTrip, testing::Values("auto", "dense", "cliquer", "cbc", "branch"));

}  // namespace

namespace {

// A sample in the problem's input format is packaged as the jury wrote it,
// its edges in their order and either end first; written any other way,
// or a test that is no sample, it takes the tool's own form.
TEST(PackageManifest, ASampleIsPackagedAsTheJuryWroteIt)
{
    const TempDirectory box;
    const std::string handMade = "4 4\n3 4\n2 1\n1 3\n3 2\n5 1 1 2\n";
    const std::string canonical = "4 4\n1 2\n1 3\n2 3\n3 4\n5 1 1 2\n";
    box.write("hand.in", handMade);
    box.write("blanks.in", "4 4\n3  4\n2 1\n1 3\n3 2\n5 1 1 2\n");
    box.write("m.txt", kHeader + "test 01\ngraph hand.in\nsample yes\n\ntest 02\ngraph hand.in\n\n"
                                 "test 03\ngraph blanks.in\nsample yes\n");
    const Finished run = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out", "problem"});
    ASSERT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(box.read("problem/tests/01/input.txt"), handMade);
    EXPECT_EQ(box.read("problem/kattis/data/sample/01.in"), handMade);
    EXPECT_EQ(box.read("problem/tests/02/input.txt"), canonical);
    EXPECT_EQ(box.read("problem/tests/03/input.txt"), canonical);
    EXPECT_EQ(box.read("problem/tests/01/output.txt"), "2\n2 3\n");
    const Finished verified = vcJury(box, {"verify", "--package", "problem"});
    EXPECT_EQ(verified.exitCode, 0) << verified.console;
}

// sha256sum of the example's input.
const std::string kExampleSha256 = "8f7e15feaf34562722d71d02377845b759454de5e1718f9341a1659503645800";

// When no sample fits on the statement's page, the package gets the
// statement's own example as its first sample (its name clear of the
// jury's tests), in the package's copy of the manifest too but not in the
// jury's manifest; the package verifies.
TEST(PackageManifest, APackageWithNoSampleToShowGetsTheExample)
{
    const TempDirectory box;
    box.write("path.clq", jury_e2e::kPathDimacs);
    const std::string manifest = kHeader + "test example\ngraph path.clq\n";
    box.write("m.txt", manifest);
    const Finished run = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out", "problem"});
    ASSERT_EQ(run.exitCode, 0) << run.console;
    EXPECT_NE(run.standardOutput.find("example-2: the statement's example (no sample is small enough to show), "
                                      "5 vertices, 6 edges, optimum 10\n"),
              std::string::npos)
        << run.standardOutput;
    const std::string example = "5 6\n1 2\n1 3\n1 4\n1 5\n2 3\n4 5\n7 1 2 3 4\n";
    EXPECT_EQ(box.read("problem/kattis/data/sample/example-2.in"), example);
    EXPECT_EQ(box.read("problem/kattis/data/sample/example-2.ans"), "10\n2 3 4 5\n");
    EXPECT_EQ(box.read("problem/cms/vertexcover/input/input0.txt"), example);
    EXPECT_EQ(withoutSolvers(box.read("problem/manifest.txt").value_or("")),
              kHeader + "test example-2\ngenerate example\nseed 1\nformat sniff\ncomplement no\nweights own\n"
                        "sample yes\noptimum 10 SOLVER S sha256:" + kExampleSha256 +
                  "\n\ntest example\ngraph path.clq\noptimum 1 SOLVER S sha256:" + jury_e2e::kPathSha256 + "\n");
    EXPECT_EQ(box.read("m.txt")->find("example-2"), std::string::npos);
    const Finished verified = vcJury(box, {"verify", "--package", "problem"});
    EXPECT_EQ(verified.exitCode, 0) << verified.console;
}

}  // namespace
