// Test groups, end to end: a manifest that declares them, packaged for
// every judge (CMS's GroupMin groups and its test order, Kattis's group
// folders and their testdata.yaml, ejudge's points a test), ejudge's
// checker scoring a group's test by its own points, and verify --package
// rebuilding the same files from the package's copy of the manifest;
// without groups, the even split as before.
// The packages are made without the statement's PDFs and the submissions'
// runs (statement_submissions_e2e_tests.cpp tests those).
#include "jury_run.hpp"
#include "support/process.hpp"
#include "support/temp_directory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using jury_e2e::filesBelow;
using jury_e2e::programsDirectory;
using jury_e2e::vcJury;
using support::Finished;
using support::Launch;
using support::TempDirectory;

// The tests in the manifest's order: a sample, then the two groups'
// tests interleaved, so that CMS's order must gather each group.
struct GroupedTest {
    std::string name;
    std::string dimacs;
    std::string group;  // empty for the sample
};

const std::vector<GroupedTest> kTests = {
    {"s1", jury_e2e::kPathDimacs, ""},
    {"a1", jury_e2e::kTriangleDimacs, "small"},
    {"b1", "p edge 5 4\ne 1 2\ne 2 3\ne 3 4\ne 4 5\n", "large"},
    {"a2", "p edge 4 3\ne 1 2\ne 1 3\ne 1 4\n", "small"},
    {"b2", "p edge 4 4\ne 1 2\ne 2 3\ne 3 4\ne 1 4\n", "large"},
    {"b3", "p edge 4 3\ne 1 2\ne 2 3\ne 3 4\n", "large"},
};

// The manifest of kTests, with the groups declared and each test's group
// line, or without either.
std::string manifestOf(bool groups)
{
    std::string text = "vc-jury manifest 1\nname grouped\n";
    if (groups)
        text += "group small 30\ngroup large 70\n";
    for (const GroupedTest& t : kTests) {
        text += "\ntest " + t.name + "\ngraph " + t.name + ".dimacs\n";
        if (t.group.empty())
            text += "sample yes\n";
        else if (groups)
            text += "group " + t.group + "\n";
    }
    return text;
}

void makePackage(const TempDirectory& box, bool groups)
{
    for (const GroupedTest& t : kTests)
        box.write(t.name + ".dimacs", t.dimacs);
    box.write("m.txt", manifestOf(groups));
    const Finished made = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out",
                                       "problem", "--programs", programsDirectory()});
    ASSERT_EQ(made.exitCode, 0) << made.console;
}

std::string testFile(const TempDirectory& box, const std::string& test, const std::string& file)
{
    return box.read("problem/tests/" + test + "/" + file).value_or("(missing)");
}

const std::string kTask = "problem/cms/grouped/";
const std::string kEjudge = "problem/ejudge/grouped/";

TEST(TestGroups, CmsGetsGroupMinGroupsWithEachGroupsTestsTogether)
{
    const TempDirectory box;
    makePackage(box, true);
    const std::optional<std::string> yaml = box.read(kTask + "task.yaml");
    ASSERT_TRUE(yaml);
    EXPECT_NE(yaml->find("\nn_input: 6\n"), std::string::npos) << *yaml;
    EXPECT_NE(yaml->find("\npublic_testcases: \"0\"\n"), std::string::npos) << *yaml;
    EXPECT_NE(yaml->find("\nscore_type: GroupMin\nscore_type_parameters: [[0, 1], [30, 2], [70, 3]]\n"),
              std::string::npos)
        << *yaml;
    // The sample, then small's tests, then large's, each in the manifest's order.
    const std::vector<std::string> order = {"s1", "a1", "a2", "b1", "b2", "b3"};
    for (std::size_t k = 0; k < order.size(); ++k) {
        SCOPED_TRACE("input" + std::to_string(k));
        EXPECT_EQ(box.read(kTask + "input/input" + std::to_string(k) + ".txt"), testFile(box, order[k], "input.txt"));
        EXPECT_EQ(box.read(kTask + "output/output" + std::to_string(k) + ".txt"),
                  testFile(box, order[k], "output.txt"));
    }
}

TEST(TestGroups, KattisGetsAFolderAGroupThatEarnsItsPointsOnlyWhole)
{
    const TempDirectory box;
    makePackage(box, true);
    std::set<std::string> expected = {"testdata.yaml", "sample/testdata.yaml", "secret/small/testdata.yaml",
                                      "secret/large/testdata.yaml"};
    for (const GroupedTest& t : kTests)
        for (const std::string ext : {".in", ".ans"})
            expected.insert((t.group.empty() ? "sample/" : "secret/" + t.group + "/") + t.name + ext);
    EXPECT_EQ(filesBelow(box.path("problem/kattis/data")), expected);
    for (const GroupedTest& t : kTests) {
        const std::string folder = "problem/kattis/data/" + (t.group.empty() ? "sample/" : "secret/" + t.group + "/");
        EXPECT_EQ(box.read(folder + t.name + ".in"), testFile(box, t.name, "input.txt"));
        EXPECT_EQ(box.read(folder + t.name + ".ans"), testFile(box, t.name, "output.txt"));
    }
    const std::map<std::string, std::string> testdata = {
        {"testdata.yaml", "on_reject: continue\nrange: 0 100\n"},
        {"sample/testdata.yaml", "accept_score: 0\nrange: 0 0\n"},
        {"secret/small/testdata.yaml", "on_reject: break\ngrader_flags: min\naccept_score: 30\nrange: 0 30\n"},
        {"secret/large/testdata.yaml", "on_reject: break\ngrader_flags: min\naccept_score: 70\nrange: 0 70\n"},
    };
    for (const auto& [file, text] : testdata)
        EXPECT_EQ(box.read("problem/kattis/data/" + file), text) << file;
    const std::optional<std::string> problem = box.read("problem/kattis/problem.yaml");
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("\ntype: scoring\ngrading:\n  show_test_data_groups: true\nvalidation: custom\n"),
              std::string::npos)
        << *problem;
}

TEST(TestGroups, EjudgeGivesEachTestItsShareOfItsGroupsPoints)
{
    const TempDirectory box;
    makePackage(box, true);
    // 30 over two tests, 70 over three the larger shares first; the sample nothing.
    const std::vector<int> points = {0, 15, 24, 15, 23, 23};
    EXPECT_EQ(box.read(kEjudge + "serve-scoring.cfg"),
              "scoring_checker = 1\ntest_score = 100\ntest_score_list = \"0 15 24 15 23 23\"\nfull_score = 100\n"
              "checker_env = \"VC_TEST_SCORE=100\"\nchecker_env = \"VC_PARTIAL_SCORE=0\"\n");
    for (std::size_t i = 0; i < kTests.size(); ++i) {
        const std::string test = kEjudge + "tests/00" + std::to_string(i + 1);
        SCOPED_TRACE(test);
        EXPECT_EQ(box.read(test + ".dat"), testFile(box, kTests[i].name, "input.txt"));
        EXPECT_EQ(box.read(test + ".ans"),
                  testFile(box, kTests[i].name, "answer.txt") + "test_score " + std::to_string(points[i]) + "\n");
        // ejudge refuses a score above the test's own: the checker prints
        // the test's points for an accepted answer, not VC_TEST_SCORE's.
        Launch checker(box.path(kEjudge + "check-ejudge"),
                       {test + ".dat", "problem/tests/" + kTests[i].name + "/output.txt", test + ".ans"});
        checker.environment = {{"EJUDGE_SCORING_CHECKER", "1"}, {"VC_TEST_SCORE", "100"}};
        checker.writesStandardOutput = true;
        const Finished run = support::run(checker, box);
        EXPECT_EQ(run.exitCode, 0) << run.console;
        EXPECT_EQ(run.standardOutput, std::to_string(points[i]) + "\n");
    }
}

TEST(TestGroups, VerifyPackageRebuildsTheGroupsFromThePackagesManifest)
{
    const TempDirectory box;
    makePackage(box, true);
    EXPECT_NE(box.read("problem/manifest.txt").value_or("").find("\ngroup small 30\ngroup large 70\n"),
              std::string::npos);
    const Finished whole = vcJury(box, {"verify", "--package", "problem"});
    EXPECT_EQ(whole.exitCode, 0) << whole.console;

    // A test moved to another group's folder is a file missing and one
    // that is not the package's.
    fs::rename(box.path("problem/kattis/data/secret/small/a1.in"), box.path("problem/kattis/data/secret/large/a1.in"));
    const Finished moved = vcJury(box, {"verify", "--package", "problem"});
    EXPECT_EQ(moved.exitCode, 1);
    EXPECT_NE(moved.console.find("vc-jury verify: missing: kattis/data/secret/small/a1.in\n"), std::string::npos)
        << moved.console;
    EXPECT_NE(moved.console.find("vc-jury verify: extra: kattis/data/secret/large/a1.in\n"), std::string::npos)
        << moved.console;
}

// Without groups the package is as it always was: each secret test its own
// group, Kattis's problem pass-fail with its secret tests in one folder.
TEST(TestGroups, WithoutGroupsEachSecretTestIsItsOwnGroup)
{
    const TempDirectory box;
    makePackage(box, false);
    const std::optional<std::string> yaml = box.read(kTask + "task.yaml");
    ASSERT_TRUE(yaml);
    EXPECT_NE(yaml->find("\nscore_type_parameters: [[0, 1], [20, 1], [20, 1], [20, 1], [20, 1], [20, 1]]\n"),
              std::string::npos)
        << *yaml;
    for (std::size_t k = 0; k < kTests.size(); ++k)
        EXPECT_EQ(box.read(kTask + "input/input" + std::to_string(k) + ".txt"),
                  testFile(box, kTests[k].name, "input.txt"));
    std::set<std::string> expected;
    for (const GroupedTest& t : kTests)
        for (const std::string ext : {".in", ".ans"})
            expected.insert((t.group.empty() ? "sample/" : "secret/") + t.name + ext);
    EXPECT_EQ(filesBelow(box.path("problem/kattis/data")), expected);
    EXPECT_EQ(box.read("problem/kattis/problem.yaml").value_or("").find("type:"), std::string::npos);
    const std::optional<std::string> scoring = box.read(kEjudge + "serve-scoring.cfg");
    ASSERT_TRUE(scoring);
    EXPECT_NE(scoring->find("\ntest_score_list = \"0 100 100 100 100 100\"\nfull_score = 500\n"), std::string::npos)
        << *scoring;
}

// A group whose every test is left out, unproven, has no test to earn its
// points on: nothing is written.
TEST(TestGroups, AGroupWithNoProvenTestIsRefused)
{
    const TempDirectory box;
    box.write("path.clq", jury_e2e::kPathDimacs);
    fs::copy_file(JURY_GRAPHS_DIR "/brock200_1.clq", box.path("brock200_1.clq"));
    box.write("m.txt", "vc-jury manifest 1\ngroup easy 50\ngroup hard 50\n\ntest 01\ngraph path.clq\nsample yes\n\n"
                       "test 02\ngraph path.clq\nweights unit\ncomplement yes\ngroup easy\n\n"
                       "test 03\ngraph brock200_1.clq\ncomplement yes\ngroup hard\n");
    const Finished made = vcJury(box, {"package", "--no-pdf", "--no-submission-runs", "--manifest", "m.txt", "--out",
                                       "problem", "--time-limit", "0.01", "--programs", programsDirectory()});
    EXPECT_EQ(made.exitCode, 3);
    EXPECT_TRUE(made.console.ends_with("vc-jury package: group hard: none of its tests is proven; nothing written\n"))
        << made.console;
    EXPECT_FALSE(box.exists("problem"));
}

}  // namespace
