// vc-jury verify and vc-jury package, end to end: the built tool on real
// files, and the package it writes run through the judges' programs it
// holds, as each judge would run them.
#include "e2e.hpp"
#include "graph.hpp"
#include "instance_files.hpp"
#include "support/instances.hpp"
#include "support/process.hpp"
#include "support/temp_directory.hpp"
#include "support/text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using support::Finished;
using support::Launch;
using support::TempDirectory;

using support::kPathInput;
using support::kPathOutput;

Finished vcJury(const TempDirectory& box, std::vector<std::string> arguments)
{
    Launch launch(support::builtProgram("vc-jury"), std::move(arguments));
    launch.writesStandardOutput = true;
    return support::run(launch, box);
}

struct VerifyCase {
    std::string name;
    std::string input;
    std::string answer;
    std::optional<std::string> output;
    std::vector<std::string> flags;
    int exitCode;
    std::string message;  // on standard error, or the line on standard output when all holds

    friend void PrintTo(const VerifyCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<VerifyCase> verifyCases()
{
    return {
        {"all_holds", kPathInput, e2e::kPath, kPathOutput, {}, 0,
         "vc-jury verify: in.txt, ans.txt, out.txt: all holds (3 vertices, 2 edges, optimum 2)\n"},
        {"all_holds_without_output", kPathInput, e2e::kPath, std::nullopt, {}, 0,
         "vc-jury verify: in.txt, ans.txt: all holds (3 vertices, 2 edges, optimum 2)\n"},
        {"edge_listed_from_one_side", kPathInput, "2 3 2 0 3 0 0 1 5 1", std::nullopt, {}, 0,
         "vc-jury verify: in.txt, ans.txt: all holds (3 vertices, 2 edges, optimum 2)\n"},
        {"optimum_too_high", kPathInput, "3 3 2 0 1 3 0 2 0 1 5 1", std::nullopt, {}, 1,
         "vc-jury verify: ans.txt says the optimum is 3, but it is 2\n"},
        {"optimum_of_a_graph_without_edges", "2 0\n3 4\n", "3 2 0 0 3 4", std::nullopt, {}, 1,
         "vc-jury verify: ans.txt says the optimum is 3, but it is 0\n"},
        {"another_graph", "3 2\n1 2\n1 3\n1 5 1\n", e2e::kPath, std::nullopt, {}, 1,
         "vc-jury verify: edge 1-3 of in.txt is not in ans.txt\n"},
        {"an_edge_more_in_the_answer", "3 1\n1 2\n1 5 1\n", e2e::kPath, std::nullopt, {}, 1,
         "vc-jury verify: edge 2-3 of ans.txt is not in in.txt\n"},
        {"another_vertex_count", "1 0\n1\n", e2e::kPath, std::nullopt, {}, 1,
         "vc-jury verify: in.txt has 1 vertex, ans.txt 3\n"},
        {"other_weights", "3 2\n1 2\n2 3\n1 4 1\n", e2e::kPath, std::nullopt, {}, 1,
         "vc-jury verify: vertex 2 weighs 4 in in.txt but 5 in ans.txt\n"},
        {"negative_weight", "2 1\n1 2\n-1 3\n", "-1 2 2 0 1 0 -1 3", std::nullopt, {}, 1,
         "vc-jury verify: vertex 1 weighs -1 (below 1: almost always a mistake; --allow-nonpositive allows it)\n"},
        {"negative_weight_allowed", "2 1\n1 2\n-1 3\n", "-1 2 2 0 1 0 -1 3", std::nullopt, {"--allow-nonpositive"},
         0, "vc-jury verify: in.txt, ans.txt: all holds (2 vertices, 1 edge, optimum -1)\n"},
        {"bad_token_in_the_input", "3 2\n1 2\n2 x\n1 5 1\n", e2e::kPath, std::nullopt, {}, 1,
         "vc-jury verify: Instead of \"x\" an integer expected (in.txt)\n"},
        {"more_than_the_weights", kPathInput + "7\n", e2e::kPath, std::nullopt, {}, 1,
         "vc-jury verify: in.txt: more than the weights\n"},
        {"answer_ends_early", kPathInput, "2 3 2 0 1 3 0 2 0 1 5", std::nullopt, {}, 1,
         "vc-jury verify: Unexpected end of file, an integer expected (ans.txt)\n"},
        // A loop, which the check accepts, is covered by its vertex alone:
        // the path with a loop at 2 needs vertex 2, weight 5.
        {"a_loop_in_both_files", "3 3\n1 2\n2 2\n2 3\n1 5 1\n", "5 3 2 0 1 2 3 0 2 0 1 5 1", "5\n2\n", {}, 0,
         "vc-jury verify: in.txt, ans.txt, out.txt: all holds (3 vertices, 3 edges, optimum 5)\n"},
        {"a_loop_costs_its_vertex", "3 3\n1 2\n2 2\n2 3\n1 5 1\n", "2 3 2 0 1 2 3 0 2 0 1 5 1", std::nullopt, {},
         1, "vc-jury verify: ans.txt says the optimum is 2, but it is 5\n"},
        {"output_not_accepted", kPathInput, e2e::kPath, "2\n3 1\n", {}, 1,
         "vc-jury verify: the check does not accept the output file: PC: The vertices are not in order\n"},
    };
}

class Verify : public testing::TestWithParam<VerifyCase> {};

TEST_P(Verify, NamesTheFirstFault)
{
    const VerifyCase& c = GetParam();
    const TempDirectory box;
    box.write("in.txt", c.input);
    box.write("ans.txt", c.answer);
    std::vector<std::string> arguments{"verify", "--input", "in.txt", "--answer", "ans.txt"};
    if (c.output) {
        box.write("out.txt", *c.output);
        arguments.insert(arguments.end(), {"--output", "out.txt"});
    }
    arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
    const Finished run = vcJury(box, arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    if (c.exitCode == 0) {
        EXPECT_EQ(run.standardOutput, c.message);
        EXPECT_EQ(run.console, "");
    } else {
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_EQ(run.console, c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Verify, testing::ValuesIn(verifyCases()), e2e::caseName<VerifyCase>);

// The exit codes every command shares: a language the front ends refuse is
// refused (2), an optimum not proven in time is 3, as in make and package.
TEST(VerifyExit, RefusesAnUnknownLanguageAndSaysNotProven)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", e2e::kPath);
    Launch unknown(support::builtProgram("vc-jury"), {"verify", "--input", "in.txt", "--answer", "ans.txt"});
    unknown.environment = {{"VC_CHECK_LANG", "de"}};
    const Finished refused = support::run(unknown, box);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.console, "vc-jury verify: VC_CHECK_LANG=de names no language: en or ru\n");

    // brock200_1's complement takes the solvers seconds at least.
    const jury::Graph hard = jury::complement(jury::readGraph(JURY_GRAPHS_DIR "/brock200_1.clq", jury::Format::Dimacs));
    box.write("hard.in", jury::inputText(hard));
    box.write("hard.ans", jury::answerText(hard, 179));
    const Finished late = vcJury(box, {"verify", "--input", "hard.in", "--answer", "hard.ans", "--time-limit", "0.01"});
    EXPECT_EQ(late.exitCode, 3);
    EXPECT_TRUE(late.console.starts_with("vc-jury verify: the optimum could not be proven within 0.01 s: it lies "
                                         "between "))
        << late.console;
    EXPECT_TRUE(late.console.ends_with("; hard.ans says 179\n")) << late.console;
}

// Two small DIMACS graphs: a triangle with a pendant vertex, and a path.
const std::string kTriangleDimacs = "c a triangle and a pendant\r\np edge 4 4\r\ne 1 2\r\ne 2 3\r\ne 1 3\r\ne 3 4\r\n";
const std::string kPathDimacs = "p edge 3 2\ne 1 2\ne 2 3\n";

TEST(Package, WritesAProblemThatEveryJudgesProgramInItAccepts)
{
    const TempDirectory box;
    box.write("graphs/a-triangle.clq", kTriangleDimacs);
    box.write("graphs/b-path.clq", kPathDimacs);
    box.write("graphs/SOURCES.md", "not a graph\n");
    // The statement's PDFs and the submissions have tests of their own.
    const Finished made = vcJury(box, {"package", "--graphs", "graphs", "--out", "problem", "--programs",
                                       std::filesystem::path(support::checkProgram()).parent_path().string(),
                                       "--no-pdf", "--no-submission-runs"});
    ASSERT_EQ(made.exitCode, 0) << made.console;

    // The triangle with a pendant needs two vertices, the path one.
    EXPECT_EQ(box.read("problem/tests/01/output.txt"), "2\n1 3\n");
    EXPECT_EQ(box.read("problem/tests/02/output.txt"), "1\n2\n");
    // The smaller test is the sample.
    EXPECT_EQ(box.read("problem/kattis/data/secret/01.ans"), "2\n1 3\n");
    EXPECT_EQ(box.read("problem/kattis/data/sample/02.in"), "3 2\n1 2\n2 3\n1 1 1\n");
    EXPECT_TRUE(box.exists("problem/kattis/problem.yaml"));
    EXPECT_TRUE(box.exists("problem/kattis/problem_statement/problem.en.tex"));
    EXPECT_TRUE(box.exists("problem/cms/vertexcover/task.yaml"));

    // What problemtools does: each .in through the input validator, each
    // .ans fed back to the output validator as team output.
    std::filesystem::create_directory(box.path("feedback"));
    for (const std::string test : {"problem/kattis/data/secret/01", "problem/kattis/data/sample/02"}) {
        SCOPED_TRACE(test);
        const Finished valid = support::run(
            Launch(box.path("problem/kattis/input_validators/vertex_cover/run"), {}).readingFile(test + ".in"), box);
        EXPECT_EQ(valid.exitCode, 42) << valid.console;
        const Finished accepted = support::run(Launch(box.path("problem/kattis/output_validators/vertex_cover/run"),
                                                      {test + ".in", test + ".ans", "feedback/"})
                                                   .readingFile(test + ".ans"),
                                               box);
        EXPECT_EQ(accepted.exitCode, 42) << box.read("feedback/judgemessage.txt").value_or("");
    }

    // The layout of judges that call check: 01 and 01.a, with the checker.
    for (const std::string test : {"01", "02"}) {
        SCOPED_TRACE(test);
        const Finished checked = support::run(Launch(box.path("problem/check/check"),
                                                     {"problem/check/" + test, "problem/tests/" + test + "/output.txt",
                                                      "problem/check/" + test + ".a"}),
                                              box);
        EXPECT_EQ(checked.exitCode, 0);
        EXPECT_EQ(checked.console, "ok  \r\n");
    }

    // CMS: the checker with the correct output of each test.
    Launch cms(box.path("problem/cms/vertexcover/check/checker"),
               {"problem/cms/vertexcover/input/input0.txt", "problem/cms/vertexcover/output/output0.txt",
                "problem/cms/vertexcover/output/output0.txt"});
    cms.writesStandardOutput = true;
    const Finished scored = support::run(cms, box);
    EXPECT_EQ(scored.exitCode, 0);
    EXPECT_EQ(scored.standardOutput, "1.0\n");
}

}  // namespace
