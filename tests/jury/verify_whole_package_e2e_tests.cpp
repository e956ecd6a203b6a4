// vc-jury verify --package, end to end: a package that package wrote,
// whole and then with one fault each, as a jury member's edit or a broken
// copy leaves it; every fault named.
// The packages are made without the statement's PDFs and the submissions'
// runs (statement_submissions_e2e_tests.cpp tests those).
#include "e2e.hpp"
#include "jury_run.hpp"
#include "support/process.hpp"
#include "support/temp_directory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using jury_e2e::programsDirectory;
using jury_e2e::vcJury;
using support::Finished;
using support::TempDirectory;

// A package of two tests: 01 the triangle with a pendant (secret), 02 the
// path (the sample), and its manifest m.txt.
void makePackage(const TempDirectory& box)
{
    box.write("graphs/a-triangle.clq", jury_e2e::kTriangleDimacs);
    box.write("graphs/b-path.clq", jury_e2e::kPathDimacs);
    const Finished made = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--graphs", "graphs", "--out", "problem", "--programs",
                                       programsDirectory(), "--write-manifest", "m.txt"});
    ASSERT_EQ(made.exitCode, 0) << made.console;
}

struct Fault {
    std::string name;
    std::function<void(const TempDirectory&)> inject;
    std::vector<std::string> faults;  // on standard error, in order, after "vc-jury verify: "

    friend void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }
};

const std::string kDiffers = " differs from what tests/ and manifest.txt make of it";

std::vector<Fault> faults()
{
    return {
        {"an_edited_kattis_input",
         [](const TempDirectory& box) {
             box.write("problem/kattis/data/secret/01.in", "4 4\n1 2\n1 3\n2 3\n3 4\n1 1 1 2\n");
         },
         {"kattis/data/secret/01.in" + kDiffers}},
        {"an_edited_test_input",
         [](const TempDirectory& box) { box.write("problem/tests/01/input.txt", "4 3\n1 2\n1 3\n2 3\n1 1 1 1\n"); },
         {"kattis/data/secret/01.in" + kDiffers, "check/01" + kDiffers,
          "cms/vertexcover/input/input1.txt" + kDiffers, "ejudge/vertexcover/tests/001.dat" + kDiffers,
          "vertexcover.zip" + kDiffers,
          "manifest.txt: test 01: the digest is not that of tests/01/input.txt (changed since its proof)",
          "test 01: edge 3-4 of tests/01/answer.txt is not in tests/01/input.txt"}},
        {"another_cover_in_the_cms_output",
         [](const TempDirectory& box) { box.write("problem/cms/vertexcover/output/output1.txt", "2\n2 3\n"); },
         {"cms/vertexcover/output/output1.txt" + kDiffers}},
        // The judges' language is a setting of the package like any other:
        // every file that states it differs.
        {"a_language_the_judges_files_do_not_speak",
         [](const TempDirectory& box) {
             std::string manifest = box.read("problem/manifest.txt").value_or("");
             manifest.insert(manifest.find('\n') + 1, "language en\n");
             box.write("problem/manifest.txt", manifest);
         },
         {"kattis/problem.yaml" + kDiffers, "cms/vertexcover/output/output0.txt" + kDiffers,
          "cms/vertexcover/output/output1.txt" + kDiffers, "ejudge/vertexcover/serve.cfg" + kDiffers,
          "vertexcover.zip" + kDiffers}},
        {"an_extra_file", [](const TempDirectory& box) { box.write("problem/kattis/data/secret/03.in", "1 0\n1\n"); },
         {"extra: kattis/data/secret/03.in"}},
        {"a_missing_file",
         [](const TempDirectory& box) { std::filesystem::remove(box.path("problem/check/02.a")); },
         {"missing: check/02.a"}},
        // The check reads it, but the input format wants a line end after
        // the weights: the package's own validator refuses the test.
        {"a_test_input_its_validator_refuses",
         [](const TempDirectory& box) { box.write("problem/tests/01/input.txt", "4 4\n1 2\n1 3\n2 3\n3 4\n1 1 1 1"); },
         {"kattis/data/secret/01.in" + kDiffers, "check/01" + kDiffers,
          "cms/vertexcover/input/input1.txt" + kDiffers, "ejudge/vertexcover/tests/001.dat" + kDiffers,
          "vertexcover.zip" + kDiffers,
          "manifest.txt: test 01: the digest is not that of tests/01/input.txt (changed since its proof)",
          "test 01: the input validator (kattis/input_validators/vertex_cover/run) exits with 43, not 42 on "
          "tests/01/input.txt: \"строка 6, столбец 8: ожидался конец строки (LF), а не конец файла\""}},
        // A cover of 3 where 2 is the optimum, in every copy alike: the
        // jury's manifest says 3 and the package's cover weighs 3, so
        // package trusts the proof and writes every copy (the zip too) from
        // them. Only the optimum proven again shows it.
        {"a_wrong_optimum_in_every_copy",
         [](const TempDirectory& box) {
             box.write("problem/tests/01/output.txt", "3\n1 2 3\n");
             std::string manifest = box.read("m.txt").value_or("");
             manifest.replace(manifest.find("optimum 2 "), 10, "optimum 3 ");
             box.write("m.txt", manifest);
             const Finished made = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out", "problem", "--programs",
                                                programsDirectory()});
             ASSERT_EQ(made.exitCode, 0) << made.console;
             ASSERT_EQ(box.read("problem/kattis/data/secret/01.ans"), "3\n1 2 3\n");
         },
         {"test 01: tests/01/answer.txt says the optimum is 3, but it is 2"}},
        {"a_sample_shown_that_is_not_the_test",
         [](const TempDirectory& box) {
             const std::string tex = box.read("problem/kattis/problem_statement/problem.en.tex").value_or("");
             box.write("problem/kattis/problem_statement/problem.en.tex",
                       tex + "% vc-jury sample 01 input\n\\begin{verbatim}\n3 2\n1 2\n2 3\n1 1 2\n\\end{verbatim}\n");
         },
         {"kattis/problem_statement/problem.en.tex" + kDiffers,
          "the statement kattis/problem_statement/problem.en.tex shows sample 01 input, which it should not"}},
    };
}

class VerifyPackage : public testing::TestWithParam<Fault> {};

TEST_P(VerifyPackage, NamesEachFault)
{
    const Fault& c = GetParam();
    const TempDirectory box;
    makePackage(box);
    c.inject(box);
    const Finished run = vcJury(box, {"verify", "--package", "problem"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardOutput, "");
    std::string expected;
    for (const std::string& fault : c.faults)
        expected += "vc-jury verify: " + fault + "\n";
    const std::string summary = "vc-jury verify: problem: 2 tests, " + std::to_string(c.faults.size()) + " fault" +
                                (c.faults.size() == 1 ? "" : "s") + ", 0 tests not proven again (";
    EXPECT_EQ(run.console.substr(0, expected.size()), expected);
    EXPECT_TRUE(run.console.substr(std::min(expected.size(), run.console.size())).starts_with(summary))
        << run.console;
    EXPECT_TRUE(run.console.ends_with(" s)\n")) << run.console;
}

INSTANTIATE_TEST_SUITE_P(Package, VerifyPackage, testing::ValuesIn(faults()),
                         e2e::caseName<Fault>);

TEST(VerifyPackage, AWholePackageHoldsAndShowsItsProgressOnlyOnATerminal)
{
    const TempDirectory box;
    makePackage(box);
    const Finished piped = vcJury(box, {"verify", "--package", "problem"});
    EXPECT_EQ(piped.exitCode, 0) << piped.console;
    EXPECT_EQ(piped.console, "");
    EXPECT_TRUE(piped.standardOutput.starts_with("vc-jury verify: problem: 2 tests, all holds (")) << piped.standardOutput;

    support::Launch launch(support::builtProgram("vc-jury"), {"verify", "--package", "problem"});
    launch.writesStandardOutput = true;
    const Finished screen = support::run(launch.on(support::Console::Terminal), box);
    EXPECT_EQ(screen.exitCode, 0);
    EXPECT_EQ(screen.console, "\rvc-jury verify: 0 of 2 tests checked\x1b[K\rvc-jury verify: 1 of 2 tests checked\x1b[K"
                              "\rvc-jury verify: 2 of 2 tests checked\x1b[K\r\x1b[K");

    launch.arguments.push_back("--quiet");
    const Finished quiet = support::run(launch.on(support::Console::Terminal), box);
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.console, "");
}

// A program that accepts everything, as each judge reads its verdict, and
// leaves a mark in the box when it is run.
struct Program {
    std::string role;      // its name in a build
    std::string inLayout;  // where the package holds it
    std::string verdict;   // how it accepts
};

const std::vector<Program> kPrograms = {
    {"check-kattis", "kattis/output_validators/vertex_cover/run", "exit 42"},
    {"check-input", "kattis/input_validators/vertex_cover/run", "exit 42"},
    {"check", "check/check", "exit 0"},
    {"check-cms", "cms/vertexcover/check/checker", "echo 1.0"},
    {"check-ejudge", "ejudge/vertexcover/check-ejudge", "exit 0"},
};

void writeAcceptingProgram(const TempDirectory& box, const std::string& name, const Program& program)
{
    box.write(name, "#!/bin/sh\necho " + program.role + " >> '" + box.path("ran") + "'\n" + program.verdict + "\n");
    std::filesystem::permissions(box.path(name), std::filesystem::perms::owner_all);
}

const Program& programIn(const std::string& inLayout)
{
    return *std::ranges::find(kPrograms, inLayout, &Program::inLayout);
}

struct Swap {
    std::string name;
    std::vector<std::string> swapped;  // the programs' places in the layouts
    friend void PrintTo(const Swap& c, std::ostream* os) { *os << c.name; }
};

class SwappedProgram : public testing::TestWithParam<Swap> {};

// Each program of the package is compared with this build's before any is
// run: one that accepts everything in its place is named, and not one of
// the package's programs runs. domjudge.zip still holds the build's own.
TEST_P(SwappedProgram, IsNamedAndNoProgramOfThePackageRuns)
{
    const Swap& c = GetParam();
    const TempDirectory box;
    makePackage(box);
    for (const std::string& place : c.swapped)
        writeAcceptingProgram(box, "problem/" + place, programIn(place));
    const Finished run = vcJury(box, {"verify", "--package", "problem"});
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> faults;
    for (const Program& program : kPrograms)  // in the order of the layouts
        if (std::ranges::find(c.swapped, program.inLayout) != c.swapped.end())
            faults.push_back(program.inLayout + " differs from this build's " + programsDirectory() + "/" +
                             program.role);
    std::string expected;
    for (const std::string& fault : faults)
        expected += "vc-jury verify: " + fault + "\n";
    expected += "vc-jury verify: no program of the package was run: they are not all this build's\n"
                "vc-jury verify: problem: 2 tests, " +
                std::to_string(faults.size()) + (faults.size() == 1 ? " fault" : " faults") +
                ", 0 tests not proven again (";
    EXPECT_EQ(run.console.substr(0, expected.size()), expected);
    EXPECT_EQ(box.read("ran"), std::nullopt) << "a program of the package was run";
}

INSTANTIATE_TEST_SUITE_P(
    Package, SwappedProgram,
    testing::Values(Swap{"the_output_validator", {"kattis/output_validators/vertex_cover/run"}},
                    Swap{"the_input_validator", {"kattis/input_validators/vertex_cover/run"}},
                    Swap{"check", {"check/check"}}, Swap{"the_cms_checker", {"cms/vertexcover/check/checker"}},
                    Swap{"the_ejudge_checker", {"ejudge/vertexcover/check-ejudge"}},
                    Swap{"every_checker_outside_kattis",
                         {"check/check", "ejudge/vertexcover/check-ejudge", "cms/vertexcover/check/checker"}}),
    e2e::caseName<Swap>);

// A build whose programs accept everything writes a package whose programs
// are that build's: the wrong and the malformed output of each test show
// them up, as each judge reads their verdicts.
TEST(VerifyPackage, ProgramsThatAcceptEverythingAreCaughtOnAWrongAndAMalformedOutput)
{
    const TempDirectory box;
    for (const Program& program : kPrograms)
        writeAcceptingProgram(box, "build/" + program.role, program);
    box.write("graphs/a-triangle.clq", jury_e2e::kTriangleDimacs);
    box.write("graphs/b-path.clq", jury_e2e::kPathDimacs);
    const Finished made = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--graphs", "graphs", "--out",
                                       "problem", "--programs", box.path("build")});
    ASSERT_EQ(made.exitCode, 0) << made.console;
    const Finished run = vcJury(box, {"verify", "--package", "problem", "--programs", box.path("build")});
    EXPECT_EQ(run.exitCode, 1);

    // What each judge's program must make of the wrong and the malformed
    // file, in the order they run.
    struct Rejection {
        std::string program;
        std::string wrong;
        std::string malformed;
    };
    const std::string output = " a wrong output (a cost above the optimum)";
    const std::string garbled = " a malformed output (x)";
    const std::vector<Rejection> rejections = {
        {"the input validator (kattis/input_validators/vertex_cover/run)",
         "exits with 42, not 43 on an input with an edge to a vertex above N: nothing",
         "exits with 42, not 43 on a malformed input (x): nothing"},
        {"the Kattis output validator (kattis/output_validators/vertex_cover/run)",
         "exits with 42, not 43 on" + output + ": nothing", "exits with 42, not 43 on" + garbled + ": nothing"},
        {"check (check/check)", "exits with 0, not 1 on" + output + ": nothing",
         "exits with 0, not 2 on" + garbled + ": nothing"},
        {"the ejudge checker (ejudge/vertexcover/check-ejudge)", "exits with 0, not 5 on" + output + ": nothing",
         "exits with 0, not 4 on" + garbled + ": nothing"},
        {"the CMS checker (cms/vertexcover/check/checker)", "prints \"1.0\" for" + output + ", not \"0.0\"",
         "prints \"1.0\" for" + garbled + ", not \"0.0\""},
    };
    std::string expected;
    std::size_t faults = 0;
    for (const std::string test : {"01", "02"})
        for (const Rejection& r : rejections) {
            expected += "vc-jury verify: test " + test + ": " + r.program + " " + r.wrong + "\n";
            expected += "vc-jury verify: test " + test + ": " + r.program + " " + r.malformed + "\n";
            faults += 2;
        }
    expected += "vc-jury verify: problem: 2 tests, " + std::to_string(faults) + " faults, 0 tests not proven again (";
    EXPECT_EQ(run.console.substr(0, expected.size()), expected);
}

// brock200_1's complement takes the solvers seconds at least: within
// 0.01 s its optimum is not proven again, which is not a pass. Too large
// to show, it leaves the package the statement's example besides.
TEST(VerifyPackage, ATestItCannotProveAgainIsReportedNotPassed)
{
    const TempDirectory box;
    std::filesystem::copy_file(JURY_GRAPHS_DIR "/brock200_1.clq", box.path("brock200_1.clq"));
    const Finished made = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--graphs", "brock200_1.clq", "--complement", "--out", "problem",
                                       "--programs", programsDirectory()});
    ASSERT_EQ(made.exitCode, 0) << made.console;
    const Finished run = vcJury(box, {"verify", "--package", "problem", "--time-limit", "0.01"});
    EXPECT_EQ(run.exitCode, 3);
    const std::string notProven = "vc-jury verify: test 01: not proven again: the optimum could not be proven "
                                  "within 0.01 s: it lies between ";
    const std::string says = "; tests/01/answer.txt says 179\n"
                             "vc-jury verify: problem: 2 tests, 0 faults, 1 test not proven again (";
    EXPECT_TRUE(run.console.starts_with(notProven)) << run.console;
    EXPECT_NE(run.console.find(says), std::string::npos) << run.console;
    EXPECT_TRUE(run.console.ends_with(" s)\n")) << run.console;
}

TEST(VerifyPackage, AFolderThatIsNoPackageOfOursIsRefused)
{
    const TempDirectory box;
    box.write("problem/readme.md", "notes\n");
    const Finished run = vcJury(box, {"verify", "--package", "problem"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.console, "vc-jury verify: problem has no manifest.txt: not a package vc-jury wrote\n");
}

}  // namespace
