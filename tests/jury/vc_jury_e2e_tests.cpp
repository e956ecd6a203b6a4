// vc-jury run as a process on real files, as the jury runs it.
#include "support/process.hpp"
#include "support/temp_directory.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

support::Launch juryTool(std::vector<std::string> arguments)
{
    support::Launch launch(JURY_EXECUTABLE, std::move(arguments));
    launch.writesStandardOutput = true;
    return launch;
}

std::vector<std::string> make(std::vector<std::string> extra)
{
    extra.insert(extra.begin(), "make");
    return extra;
}

struct TinyCase {
    std::string name;
    std::string graphFile;  // graph.clq
    std::vector<std::string> flags;
    std::string input;
    std::string answer;
    std::string output;
    std::string report;  // standard output up to the solver's name
};

// Small graphs whose three files are known line by line. A triangle 1-2-3
// with vertex 4 hanging on 3 and vertex 5 alone, weights 3 1 4 2 7: the one
// minimum cover is {2, 3}, weight 5.
TEST(Make, WritesTheThreeFilesByteForByte)
{
    const std::string tinyDimacs = "c tiny\r\np edge 5 5\r\ne 1 2\r\ne 2 3\r\ne 3 1\r\ne 4 3\r\ne 2 1\r\n";
    const std::vector<TinyCase> cases = {
        {"dimacs with a weights file", tinyDimacs, {"--weights", "weights.txt"},
         "5 4\n1 2\n1 3\n2 3\n3 4\n3 1 4 2 7\n",
         "5\n5\n2 3 0\n1 3 0\n1 2 4 0\n3 0\n0\n3 1 4 2 7\n",
         "5\n2 3\n",
         "out: 5 vertices, 4 edges, optimum 5 ("},
        {"input format, its own weights", "5 4\r\n3 2\r\n1 2\r\n3 1\r\n4 3\r\n3 1 4 2 7\r\n", {"--format", "input"},
         "5 4\n1 2\n1 3\n2 3\n3 4\n3 1 4 2 7\n",
         "5\n5\n2 3 0\n1 3 0\n1 2 4 0\n3 0\n0\n3 1 4 2 7\n",
         "5\n2 3\n",
         "out: 5 vertices, 4 edges, optimum 5 ("},
        {"pace, sniffed", "c tiny\np td 5 5\n1 2\n2 3\n3 1\n4 3\n2 1\n", {"--weights", "weights.txt"},
         "5 4\n1 2\n1 3\n2 3\n3 4\n3 1 4 2 7\n",
         "5\n5\n2 3 0\n1 3 0\n1 2 4 0\n3 0\n0\n3 1 4 2 7\n",
         "5\n2 3\n",
         "out: 5 vertices, 4 edges, optimum 5 ("},
        {"pace, named", "p td 3 2\r\n1 2\r\n2 3\r\n", {"--format", "pace"},
         "3 2\n1 2\n2 3\n1 1 1\n", "1\n3\n2 0\n1 3 0\n2 0\n1 1 1\n", "1\n2\n",
         "out: 3 vertices, 2 edges, optimum 1 (reductions, "},
        {"no edges: an empty cover", "p edge 2 0\r\n", {},
         "2 0\n1 1\n", "0\n2\n0\n0\n1 1\n", "0\n\n", "out: 2 vertices, 0 edges, optimum 0 (reductions, "},
        {"complement of a path", "p edge 3 2\r\ne 1 2\r\ne 2 3\r\n", {"--complement", "--weights", "heavy.txt"},
         "3 1\n1 3\n5 9 4\n", "4\n3\n3 0\n0\n1 0\n5 9 4\n", "4\n3\n", "out: 3 vertices, 1 edge, optimum 4 (reductions, "},
        {"zero weight allowed", "p edge 2 1\r\ne 1 2\r\n", {"--weights", "zero.txt", "--allow-nonpositive"},
         "2 1\n1 2\n0 3\n", "0\n2\n2 0\n1 0\n0 3\n", "0\n1\n", "out: 2 vertices, 1 edge, optimum 0 (reductions, "},
    };
    for (const TinyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const support::TempDirectory box;
        box.write("graph.clq", c.graphFile);
        box.write("weights.txt", "3 1 4 2 7\r\n");
        box.write("zero.txt", "0 3\n");
        box.write("heavy.txt", "5 9 4\n");
        std::vector<std::string> args{"--graph", "graph.clq", "--out", "out"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const support::Finished run = support::run(juryTool(make(args)), box);
        EXPECT_EQ(run.exitCode, 0) << run.console;
        EXPECT_EQ(run.console, "");
        EXPECT_TRUE(run.standardOutput.starts_with(c.report)) << run.standardOutput;
        EXPECT_TRUE(run.standardOutput.ends_with(" s)\n")) << run.standardOutput;
        EXPECT_EQ(box.read("out/input.txt"), c.input);
        EXPECT_EQ(box.read("out/answer.txt"), c.answer);
        EXPECT_EQ(box.read("out/output.txt"), c.output);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(box.path("out")), {}), 3);

        // The shipped check accepts the model output against the answer.
        const support::Finished check =
            support::run(support::shippedCheck({"out/input.txt", "out/output.txt", "out/answer.txt"}), box);
        EXPECT_EQ(check.exitCode, 0) << check.console;
    }
}

// A real benchmark file (CR LF) with its complement, each solver forced:
// the published clique number 4 of hamming6-4 gives the optimum 64 - 4.
TEST(Make, SolvesTheComplementOfHamming6_4)
{
    for (const std::string solver : {"auto", "dense", "cliquer", "cbc"}) {
        SCOPED_TRACE(solver);
        const support::TempDirectory box;
        std::filesystem::copy_file(JURY_GRAPHS_DIR "/hamming6-4.clq", box.path("hamming6-4.clq"));
        const support::Finished run = support::run(
            juryTool(make({"--graph", "hamming6-4.clq", "--complement", "--out", "t", "--solver", solver})), box);
        ASSERT_EQ(run.exitCode, 0) << run.console;
        EXPECT_TRUE(run.standardOutput.starts_with("t: 64 vertices, 1312 edges, optimum 60 (")) << run.standardOutput;
        const auto output = box.read("t/output.txt");
        ASSERT_TRUE(output);
        EXPECT_TRUE(output->starts_with("60\n"));
        EXPECT_TRUE(box.read("t/answer.txt")->starts_with("60\n64\n"));
        EXPECT_TRUE(box.read("t/input.txt")->starts_with("64 1312\n"));
        const support::Finished check =
            support::run(support::shippedCheck({"t/input.txt", "t/output.txt", "t/answer.txt"}), box);
        EXPECT_EQ(check.exitCode, 0) << check.console;
    }
}

// brock200_1's complement takes Cliquer seconds and CBC far longer.
TEST(Make, NotProvenInTimeWritesNothing)
{
    for (const std::string solver : {"auto", "dense", "cliquer", "cbc"}) {
        SCOPED_TRACE(solver);
        const support::TempDirectory box;
        box.write("out/input.txt", "old input");
        box.write("out/answer.txt", "old answer");
        const support::Finished run = support::run(
            juryTool(make({"--graph", JURY_GRAPHS_DIR "/brock200_1.clq", "--complement", "--out", "out",
                           "--time-limit", "0.01", "--solver", solver})),
            box);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_TRUE(run.console.starts_with("vc-jury make: not proven within 0.01 s: optimum between ")) << run.console;
        EXPECT_EQ(box.read("out/input.txt"), "old input");
        EXPECT_EQ(box.read("out/answer.txt"), "old answer");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(box.path("out")), {}), 2);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(box.root()), {}), 1);
    }
}

// The gzip compressed bytes of text.
std::string gzipped(const std::string& text)
{
    uLongf size = compressBound(static_cast<uLong>(text.size())) + 32;
    std::string packed(size, '\0');
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(size);
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

struct RefusedCase {
    std::vector<std::string> arguments;
    std::string message;  // a part of the console
};

TEST(Make, RefusesBadArgumentsAndGraphs)
{
    const std::vector<RefusedCase> cases = {
        {{}, "Usage: vc-jury [OPTIONS] [SUBCOMMAND]"},
        {{"frobnicate"}, "vc-jury: The following argument was not expected: frobnicate\n"
                         "Run \"vc-jury --help\" for the options.\n"},
        {{"make"}, "vc-jury make: --graph is required\nRun \"vc-jury make --help\" for the options.\n"},
        {{"make", "--graph", "g.clq"}, "vc-jury make: --out is required"},
        {{"make", "--graph", "g.clq", "--out", "o", "--solver", "gurobi"},
         "vc-jury make: --solver: auto, dense, cliquer, cbc or branch, not \"gurobi\"\n"},
        {{"make", "--graph", "g.clq", "--out", "o", "--time-limit", "soon"},
         "vc-jury make: --time-limit: a number of seconds above 0 and at most 86400 (a day), not \"soon\"\n"},
        {{"make", "--graph", "g.clq", "--out", "o", "--time-limit", "-1"}, "not \"-1\""},
        {{"make", "--graph", "g.clq", "--out", "o", "--time-limit", "0"}, "not \"0\""},
        {{"make", "--graph", "g.clq", "--out", "o", "--time-limit", "1e10"}, "not \"1e10\""},
        {{"make", "--graph", "g.clq", "--out", "o", "--time-limit", "nan"}, "not \"nan\""},
        {{"make", "--graph", "g.clq", "--out", "o", "--memory-limit", "lots"},
         "vc-jury make: --memory-limit: a number of MiB, or of K, M or G (KiB, MiB, GiB), from 1 MiB to 1 TiB, not "
         "\"lots\"\n"},
        {{"make", "--graph", "g.clq", "--out", "o", "--memory-limit", "0.5"}, "not \"0.5\""},
        {{"make", "--graph", "g.clq", "--out", "o", "--memory-limit", "512B"}, "not \"512B\""},
        {{"make", "--graph", "g.clq", "--out", "o", "--memory-limit", "2T"}, "not \"2T\""},
        {{"make", "--graph", "g.clq", "--out", "o", "--memory-limit", "-1G"}, "not \"-1G\""},
        {{"make", "--graph", "g.clq", "--out", "o", "--memory-limit", "1 G"}, "not \"1 G\""},
        {{"make", "--graph", "g.clq", "--out", "o", "--format", "xml"}, "--format: dimacs, pace or input, not \"xml\""},
        {{"make", "--graph", "g.clq", "--out"}, "vc-jury make: --out: 1 required DIR missing"},
        {{"make", "--graph", "g.clq", "--out", "o", "--fast"}, "The following argument was not expected: --fast"},
        {{"package", "--graphs", "g.clq", "--out", "o", "--samples", "-1"}, "--samples: a whole number, not \"-1\""},
        {{"make", "--graph", "loop.clq", "--out", "o"}, "loop.clq: line 3: loop at vertex 2"},
        {{"make", "--graph", "big.clq", "--out", "o"}, "big.clq: line 1: 32768 vertices: the check reads at most 32767"},
        {{"make", "--graph", "many.clq", "--out", "o"},
         "many.clq: line 1: 21 edges: 5 vertices have at most 10 pairs, listed from both ends 20\n"},
        {{"make", "--graph", "folder", "--out", "o"}, "vc-jury make: folder is a directory, not a graph file\n"},
        {{"make", "--graph", "missing.clq", "--out", "o"}, "vc-jury make: cannot open missing.clq: there is no such file\n"},
        {{"make", "--graph", "cut.clq.gz", "--out", "o"}, "vc-jury make: cut.clq.gz: the gzip data ends early\n"},
        {{"make", "--graph", "damaged.clq.gz", "--out", "o"},
         "vc-jury make: damaged.clq.gz: damaged gzip data (incorrect data check)\n"},
        // Refused once past what a graph of 5 vertices and no edge takes:
        // a mebibyte for comments and 5 weights of 7 bytes.
        {{"make", "--graph", "bomb.clq.gz", "--out", "o"},
         "vc-jury make: bomb.clq.gz: longer than 1048611 bytes when inflated, more than the text of any graph of 5 "
         "vertices and 0 edge lines the tool reads\n"},
        {{"make", "--graph", "signs.clq", "--out", "o"}, "vc-jury make: signs.clq: line 1: \"+-0\" is not an integer\n"},
        {{"make", "--graph", "empty.clq", "--out", "o"},
         "vc-jury make: empty.clq: 0 vertices: the input format takes 1 to 32767\n"},
        {{"make", "--graph", "fewer.clq", "--out", "o"},
         "vc-jury make: fewer.clq: the p line declares 2 edges, the file lists 1\n"},
        {{"make", "--graph", "cr.clq", "--out", "o"},
         "vc-jury make: cr.clq: line 2: a CR that does not end the line (CR LF)\n"},
        {{"make", "--graph", "after.clq.gz", "--out", "o"},
         "vc-jury make: after.clq.gz: bytes after the end of the gzip data\n"},
        {{"make", "--graph", "g.clq", "--out", "o", "--weights", "random:1:+-1:1"},
         "vc-jury make: weights \"random:1:+-1:1\": expected random:SEED:LO:HI with LO <= HI\n"},
        {{"make", "--graph", "g.clq", "--out", "o", "--weights", "random:1:-5:5"}, "(--allow-nonpositive admits"},
        {{"make", "--graph", "g.clq", "--out", "o", "--weights", "random:1:40000:40000"}, "weights must lie in 1..32767"},
        {{"make", "--graph", "g.clq", "--out", "o", "--weights", "short.txt"}, "short.txt: line 1: the file ends"},
        {{"make", "--graph", "g.clq", "--out", "o", "--solver-option", "branch.fast=1"},
         "vc-jury make: --solver-option: unknown solver option \"branch.fast\"\n"},
        {{"make", "--graph", "g.clq", "--out", "o", "--solver-option", "branch.funnel-size=-1"},
         "vc-jury make: --solver-option: branch.funnel-size: a whole number of at least 0, not \"-1\"\n"},
        {{"make", "--graph", "g.clq", "--out", "o", "--solver-option", "branch.funnel-size=1.5"},
         "branch.funnel-size: a whole number of at least 0, not \"1.5\""},
        {{"make", "--graph", "g.clq", "--out", "o", "--solver-option", "cbc-turn.share=1.5"},
         "vc-jury make: --solver-option: cbc-turn.share: a number above 0 and at most 1, not \"1.5\"\n"},
        {{"make", "--graph", "g.clq", "--out", "o", "--solver-option", "turns.dense-first-seconds=soon"},
         "turns.dense-first-seconds: a number of at least 0, not \"soon\""},
        {{"make", "--graph", "g.clq", "--out", "o", "--solver-option", "turns.cliquer-seconds=0"},
         "turns.cliquer-seconds: a number above 0, not \"0\""},
        {{"make", "--graph", "g.clq", "--out", "o", "--solver-option", "branch.funnel-size"},
         "vc-jury make: --solver-option: a solver option is KEY=VALUE, not \"branch.funnel-size\"\n"},
        {{"make", "--graph", "g.clq", "--out", "o", "--solver-config", "tuning.txt"},
         "vc-jury make: --solver-config: tuning.txt: line 3: unknown solver option \"branch.fast\"\n"},
        {{"make", "--graph", "g.clq", "--out", "o", "--solver-config", "missing.txt"},
         "vc-jury make: --solver-config: cannot read \"missing.txt\"\n"},
        {{"package", "--graphs", "g.clq", "--out", "o", "--solver-option", "auto.dense-min-density=0"},
         "--solver-option: auto.dense-min-density: a number above 0 and at most 1, not \"0\""},
        {{"verify", "--input", "g.clq", "--solver-option", "swap-search.patience=x"},
         "--solver-option: swap-search.patience: a whole number of at least 0, not \"x\""},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const support::TempDirectory box;
        box.write("g.clq", "p edge 3 1\r\ne 1 2\r\n");
        box.write("loop.clq", "c\r\np edge 3 1\r\ne 2 2\r\n");
        box.write("big.clq", "p edge 32768 0\r\n");
        box.write("many.clq", "p edge 5 21\r\n");
        std::filesystem::create_directory(box.path("folder"));
        const std::string packed = gzipped("p edge 3 1\ne 1 2\n");
        box.write("cut.clq.gz", packed.substr(0, packed.size() - 6));
        std::string damaged = packed;
        damaged[damaged.size() - 6] = static_cast<char>(damaged[damaged.size() - 6] ^ 0x40);  // in the CRC
        box.write("damaged.clq.gz", damaged);
        box.write("bomb.clq.gz", gzipped("p edge 5 0\n" + std::string(2 << 20, 'c').replace(1, 1, " ") + "\n"));
        box.write("short.txt", "1 1");
        box.write("tuning.txt", "# a tuning\nbranch.funnel-size 500\nbranch.fast 1\n");
        box.write("signs.clq", "p edge +-0 0\r\n");
        box.write("empty.clq", "p edge 0 0\r\n");
        box.write("fewer.clq", "p edge 3 2\r\ne 1 2\r\n");
        box.write("cr.clq", "p edge 3 1\r\ne 1\r2\r\n");
        box.write("after.clq.gz", packed + "\n");
        const support::Finished run = support::run(juryTool(c.arguments), box);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.console.find(c.message), std::string::npos) << run.console;
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_FALSE(box.exists("o"));
    }
}

// The solver's tuning set for one run changes what it does: auto gives the
// sparse piece of some 70 vertices that the reductions leave of a random
// graph to the dense engine (at most 150 vertices), and to branch and
// reduce once that bound is lowered, from the command line or a file; an option given on the
// command line overrides the file.
TEST(Make, SolverOptionsChangeWhichEngineAutoPicks)
{
    struct TuningCase {
        std::vector<std::string> flags;
        std::string engine;
    };
    const std::vector<TuningCase> cases = {
        {{}, "dense"},
        {{"--solver-option", "auto.dense-max-sparse-vertices=0"}, "branch"},
        {{"--solver-config", "tuning.txt"}, "branch"},
        {{"--solver-config", "tuning.txt", "--solver-option", "auto.dense-max-sparse-vertices=150"}, "dense"},
        {{"--solver-option", "auto.dense-max-sparse-vertices=150", "--solver-config", "tuning.txt"}, "dense"},
        {{"--solver-option", "auto.dense-max-sparse-vertices=0", "--solver-option", "auto.dense-min-density=0.05"},
         "dense"},
    };
    const support::TempDirectory box;
    ASSERT_EQ(support::run(juryTool({"generate", "random:n=80,deg=5", "--seed", "1", "--out", "g.txt"}), box).exitCode, 0);
    box.write("tuning.txt", "# sparse pieces to branch and reduce\n\nauto.dense-max-sparse-vertices  10 \n");
    for (const TuningCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.flags));
        std::filesystem::remove_all(box.path("t"));
        std::vector<std::string> arguments = {"make", "--graph", "g.txt", "--out", "t", "--quiet"};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        const support::Finished run = support::run(juryTool(arguments), box);
        EXPECT_EQ(run.exitCode, 0) << run.console;
        EXPECT_TRUE(run.standardOutput.starts_with("t: 80 vertices, 200 edges, optimum 45 (" + c.engine + ", "))
            << run.standardOutput;
    }
}

// Without a command the usage goes to the console with exit 2; asked for,
// to standard output with exit 0, for the tool and for each command.
// Limits are checked before the memory they imply is taken, under a limit
// on the address space too: a vertex count far past the check's on the p
// line; a complement of more edges than a test may have, from N and M
// before it is built; a file whose text runs past what its first lines
// declare, or that declares more edge lines than a test may have, while
// it is inflated.
TEST(Make, RefusesBeforeTakingTheMemoryALimitImplies)
{
    struct MemoryCase {
        std::string graph;  // the file in the box
        std::vector<std::string> options;
        std::string message;
    };
    // 2 GiB of a comment line, a mebibyte in each of 2048 gzip streams.
    const std::string mebibyteOfComment = gzipped(std::string(1 << 20, 'c'));
    std::string comment = gzipped("p edge 32767 0\nc ");
    for (int i = 0; i < 2048; ++i)
        comment += mebibyteOfComment;
    std::string lines;
    for (int i = 0; i < 1'000'000; ++i)
        lines += "e 1 2\n";
    const std::vector<MemoryCase> cases = {
        {"huge.clq", {}, "huge.clq: line 1: 2000000000 vertices: the check reads at most 32767"},
        {"empty.clq", {"--complement"},
         "empty.clq, complemented: 536821761 edges: the input format takes at most 1000000"},
        // 1048576 bytes for comments and 32767 weights of 7 bytes.
        {"comment.clq.gz", {},
         "comment.clq.gz: longer than 1277945 bytes when inflated, more than the text of any graph of 32767 "
         "vertices and 0 edge lines the tool reads"},
        {"lines.clq.gz", {}, "lines.clq.gz: 400000000 edge lines: a test has at most 1000000 edges, each listed at most "
                             "from both ends"},
        {"lines.clq.gz", {"--complement"},
         "lines.clq.gz: the complement of 32767 vertices and at most 400000000 edges has at least 136821761 edges: "
         "the input format takes at most 1000000"},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.graph);
        const support::TempDirectory box;
        box.write("huge.clq", "p edge 2000000000 0\n");
        box.write("empty.clq", "p edge 32767 0\n");
        box.write("comment.clq.gz", comment);
        box.write("lines.clq.gz", gzipped("p edge 32767 400000000\n" + lines));
        std::vector<std::string> arguments = {"--graph", c.graph, "--out", "o"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        support::Launch launch = juryTool(make(arguments));
        if (!JURY_SANITIZED)  // the sanitizers' shadow memory needs far more address space
            launch.addressSpaceLimit = std::size_t{1} << 30;
        const support::Finished run = support::run(launch, box);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.console, "vc-jury make: " + c.message + "\n");
        EXPECT_FALSE(box.exists("o"));
    }
}

TEST(Usage, ListsEveryCommandAndItsOptions)
{
    struct UsageCase {
        std::vector<std::string> arguments;
        int exitCode;
        std::vector<std::string> parts;
    };
    const std::vector<UsageCase> cases = {
        {{}, 2, {"Usage: vc-jury [OPTIONS] [SUBCOMMAND]", "\n  make ", "\n  verify ", "\n  package ", "\n  generate "}},
        {{"--help"}, 0, {"Usage: vc-jury [OPTIONS] [SUBCOMMAND]", "\n  make ", "\n  verify ", "\n  package ", "\n  generate "}},
        {{"make", "--help"}, 0, {"Usage: vc-jury make [OPTIONS]", "--graph FILE REQUIRED", "--time-limit SECONDS=60"}},
        {{"verify", "--help"}, 0, {"Usage: vc-jury verify [OPTIONS]", "--answer FILE", "--package DIR"}},
        {{"package", "--help"}, 0, {"Usage: vc-jury package [OPTIONS]", "--manifest FILE", "--samples K=1"}},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const support::TempDirectory box;
        const support::Finished run = support::run(juryTool(c.arguments), box);
        EXPECT_EQ(run.exitCode, c.exitCode);
        const std::string& shown = c.exitCode == 0 ? run.standardOutput : run.console;
        EXPECT_EQ(c.exitCode == 0 ? run.console : run.standardOutput, "");
        for (const std::string& part : c.parts)
            EXPECT_NE(shown.find(part), std::string::npos) << part << " in\n" << shown;
    }
}

}  // namespace
