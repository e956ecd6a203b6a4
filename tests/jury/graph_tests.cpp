// Reading jury graphs: DIMACS and the input format, gzip, complements,
// weights and the check's limits.
#include "graph.hpp"

#include "support/temp_directory.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using jury::Graph;
using jury::GraphError;
using Edges = std::vector<std::pair<int, int>>;
using Weights = std::vector<std::int64_t>;

struct ReadCase {
    std::string name;
    std::string text;
    int vertexCount;
    Edges edges;
};

// Each case's graph, every weight 1.
void expectRead(Graph (*parse)(std::string_view), const std::vector<ReadCase>& cases)
{
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Graph g = parse(c.text);
        EXPECT_EQ(g.vertexCount, c.vertexCount);
        EXPECT_EQ(g.edges, c.edges);
        EXPECT_EQ(g.weights, Weights(static_cast<std::size_t>(c.vertexCount), 1));
    }
}

TEST(Dimacs, ReadsTheGraph)
{
    const std::vector<ReadCase> cases = {
        {"crlf and comments", "c a comment\r\nc\r\np edge 4 3\r\ne 1 2\r\ne 2 3\r\ne 4 1\r\n", 4, {{1, 2}, {1, 4}, {2, 3}}},
        {"lf, no final line end", "p edge 3 1\ne 3 2", 3, {{2, 3}}},
        {"p col", "p col 2 1\ne 1 2\n", 2, {{1, 2}}},
        {"both directions collapse", "p edge 3 3\ne 1 2\ne 2 1\ne 1 2\n", 3, {{1, 2}}},
        {"blank lines and tabs", "\n p\tedge 3 2 \n\ne\t3  1\n  \ne 2 3\n", 3, {{1, 3}, {2, 3}}},
        {"comment after edges", "p edge 2 1\ne 1 2\nc end\n", 2, {{1, 2}}},
        {"no edges", "p edge 5 0\n", 5, {}},
        {"no vertices", "p edge 0 0\n", 0, {}},
        {"one sign and leading zeros, as the check reads them", "p edge +03 1\ne +1 002\n", 3, {{1, 2}}},
    };
    expectRead(jury::parseDimacs, cases);
}

struct ErrorCase {
    std::string text;
    std::string message;  // the whole message
};

void expectRefused(Graph (*parse)(std::string_view), const std::vector<ErrorCase>& cases)
{
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const GraphError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(Dimacs, RefusesBadFilesNamingTheLine)
{
    expectRefused(jury::parseDimacs, {
        {"c only a comment\r\n", "no p line"},
        {"", "no p line"},
        {"c x\r\ne 1 2\r\np edge 2 1\r\n", "line 2: an edge before the p line"},
        {"p edge 3 1\r\ne 2 2\r\n", "line 2: loop at vertex 2"},
        {"p edge 3 2\r\ne 1 2\r\ne 0 1\r\n", "line 3: vertex 0 outside 1..3"},
        {"p edge 3 1\r\nc\r\ne 1 4\r\n", "line 3: vertex 4 outside 1..3"},
        {"p edge 3 1\ne 1 -1\n", "line 2: vertex -1 outside 1..3"},
        {"p edge 3 1\ne 1 x\n", "line 2: \"x\" is not an integer"},
        {"p edge 3 1\ne 1 2 3\n", "line 2: expected \"e u v\""},
        {"p edge 3 1\ne 1\n", "line 2: expected \"e u v\""},
        {"p graph 3 1\n", "line 1: expected \"p edge N M\""},
        {"p edge 3\n", "line 1: expected \"p edge N M\""},
        {"p edge -3 1\n", "line 1: negative vertex or edge count"},
        {"p edge 3 1\np edge 3 1\n", "line 2: a second p line"},
        {"p edge 3 1\nn 1 5\n", "line 2: unknown line \"n\""},
        // One sign at most: "+-0" is no integer, and no count of 0.
        {"p edge +-0 0\n", "line 1: \"+-0\" is not an integer"},
        {"p edge 3 1\ne -+1 2\n", "line 2: \"-+1\" is not an integer"},
        {"p edge 3 1\ne 1 +\n", "line 2: \"+\" is not an integer"},
        {"p edge 3 1\ne 1 99999999999999999999\n", "line 2: \"99999999999999999999\" is not an integer"},
        // M is the count of the edge lines that follow.
        {"p edge 3 2\ne 1 2\n", "the p line declares 2 edges, the file lists 1"},
        {"p edge 3 1\nc e 1 2\n", "the p line declares 1 edges, the file lists 0"},
        {"p edge 3 1\ne 1 2\nc\ne 2 3\n", "line 4: more edges than the 1 the p line declares"},
        // A CR ends a line only before its LF.
        {"p edge 3 1\re 1 2\r\n", "line 1: a CR that does not end the line (CR LF)"},
        {"p edge 3 1\r\ne 1\r2\r\n", "line 2: a CR that does not end the line (CR LF)"},
        {"p edge 3 1\r\ne 1 2\r", "line 2: a CR that does not end the line (CR LF)"},
    });
}

TEST(Pace, ReadsTheGraph)
{
    const std::vector<ReadCase> cases = {
        {"crlf and comments", "c from a solver\r\np td 4 3\r\n1 2\r\nc between\r\n2 3\r\n4 1\r\n", 4,
         {{1, 2}, {1, 4}, {2, 3}}},
        {"lf, no final line end", "p td 3 1\n3 2", 3, {{2, 3}}},
        {"both directions collapse", "p td 3 3\n1 2\n2 1\n1 2\n", 3, {{1, 2}}},
        {"blank lines and tabs", "\n p\ttd 3 2 \n\n3\t 1\n  \n2 3\n", 3, {{1, 3}, {2, 3}}},
        {"no edges", "p td 5 0\n", 5, {}},
        {"no vertices", "p td 0 0\n", 0, {}},
        {"p vc", "p vc 3 1\n3 1\n", 3, {{1, 3}}},
    };
    expectRead(jury::parsePace, cases);
}

TEST(Pace, RefusesBadFilesNamingTheLine)
{
    expectRefused(jury::parsePace, {
        {"c only a comment\n", "no p line"},
        {"", "no p line"},
        {"c x\n1 2\np td 2 1\n", "line 2: an edge before the p line"},
        {"p td 3 1\n2 2\n", "line 2: loop at vertex 2"},
        {"p td 3 2\n1 2\n0 1\n", "line 3: vertex 0 outside 1..3"},
        {"p td 3 1\nc\n1 4\n", "line 3: vertex 4 outside 1..3"},
        {"p td 3 1\n-1 2\n", "line 2: vertex -1 outside 1..3"},
        {"p td 3 1\n1 x\n", "line 2: \"x\" is not an integer"},
        {"p td 3 1\n1 2 3\n", "line 2: expected \"u v\""},
        {"p td 3 1\n1\n", "line 2: expected \"u v\""},
        {"p td 3 1\ne 1 2\n", "line 2: unknown line \"e\""},
        {"p edge 3 1\n1 2\n", "line 1: expected \"p td N M\" or \"p vc N M\""},
        {"p td 3\n", "line 1: expected \"p td N M\" or \"p vc N M\""},
        {"p td 3 -1\n", "line 1: negative vertex or edge count"},
        {"p td 3 1\np td 3 1\n", "line 2: a second p line"},
        {"p vc 3 2\n1 2\n", "the p line declares 2 edges, the file lists 1"},
        {"p td 3 1\n1 2\n2 3\n", "line 3: more edges than the 1 the p line declares"},
        {"p td 3 1\n+-1 2\n", "line 2: unknown line \"+-1\""},
        {"p td 3 1\n1\r2\n", "line 2: a CR that does not end the line (CR LF)"},
    });
}

TEST(InputFormat, ReadsTheGraphAndWeights)
{
    const Graph g = jury::parseInput("4 3\r\n2 1\n3\t4\n1 2\n  5 -7 0 32767");
    EXPECT_EQ(g, (Graph{4, {{1, 2}, {3, 4}}, {5, -7, 0, 32767}}));
    EXPECT_EQ(jury::parseInput("0 0\n\n"), (Graph{0, {}, {}}));
}

TEST(InputFormat, RefusesBadFilesNamingTheLine)
{
    expectRefused(jury::parseInput, {
        {"", "line 1: the file ends where the vertex count should be"},
        {"32768 0\n", "line 1: vertex count 32768 outside 0..32767"},
        {"-1 0\n", "line 1: vertex count -1 outside 0..32767"},
        {"2\n", "line 1: the file ends where the edge count should be"},
        {"2 1\n1 3\n1 1\n", "line 2: vertex 3 outside 1..2"},
        {"2 1\n1 1\n1 1\n", "line 2: loop at vertex 1"},
        {"2 2\n1 2\n", "line 2: the file ends inside the edges"},
        {"2 1\n1 2\n1\n", "line 3: the file ends where a weight should be"},
        {"2 1\n1 2\n1 32768\n", "line 3: weight 32768 outside -32768..32767"},
        {"2 1\n1 2\n1 2\n3\n", "line 4: more after the last weight"},
        {"2 1\n1 2\n1 two\n", "line 3: \"two\" is not an integer"},
        {"+-2 0\n1 1\n", "line 1: \"+-2\" is not an integer"},
        {"2 1\n1 2\n1 --1\n", "line 3: \"--1\" is not an integer"},
    });
}

TEST(Sniffing, DigitsMeanTheInputFormatPTdPaceOtherLettersDimacs)
{
    EXPECT_EQ(jury::parseGraph("\r\nc x\np edge 2 1\ne 1 2\n", jury::Format::Sniff), (Graph{2, {{1, 2}}, {1, 1}}));
    EXPECT_EQ(jury::parseGraph(" 2 1 1 2 3 4", jury::Format::Sniff), (Graph{2, {{1, 2}}, {3, 4}}));
    EXPECT_THROW(jury::parseGraph("2 1 1 2 3 4", jury::Format::Dimacs), GraphError);
    EXPECT_EQ(jury::parseGraph("c x\n\np td 2 1\n2 1\n", jury::Format::Sniff), (Graph{2, {{1, 2}}, {1, 1}}));
    EXPECT_EQ(jury::parseGraph("p td 2 1\n1 2\n", jury::Format::Pace), (Graph{2, {{1, 2}}, {1, 1}}));
    EXPECT_THROW(jury::parseGraph("p td 2 1\n1 2\n", jury::Format::Dimacs), GraphError);
    EXPECT_THROW(jury::parseGraph("p edge 2 1\ne 1 2\n", jury::Format::Pace), GraphError);
    EXPECT_EQ(jury::parseGraph("p vc 2 1\n2 1\n", jury::Format::Sniff), (Graph{2, {{1, 2}}, {1, 1}}));
}

std::string gzipped(const std::string& path, const std::string& text)
{
    gzFile file = gzopen(path.c_str(), "wb9");
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(gzwrite(file, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
    EXPECT_EQ(gzclose(file), Z_OK);
    return path;
}

TEST(Files, GzipIsInflatedPlainFilesReadAsTheyAre)
{
    const support::TempDirectory box;
    const std::string text = "c packed\r\np edge 3 2\r\ne 1 3\r\ne 3 2\r\n";
    const Graph expected{3, {{1, 3}, {2, 3}}, {1, 1, 1}};
    EXPECT_EQ(jury::readGraph(gzipped(box.path("g.clq.gz"), text), jury::Format::Dimacs), expected);
    EXPECT_EQ(jury::readGraph(box.write("g.clq", text), jury::Format::Sniff), expected);
    box.write("broken.gz", std::string("\x1f\x8b\x08\x00", 4) + "not deflate");
    EXPECT_THROW(jury::readGraph(box.path("broken.gz"), jury::Format::Dimacs), GraphError);
    EXPECT_THROW(jury::readGraph(box.path("missing"), jury::Format::Dimacs), GraphError);
}

// A gzip file is its streams, one after another, and nothing else: bytes
// after the last stream are refused, not ignored.
TEST(Files, GzipStreamsAreReadWholeAndNothingAfterThem)
{
    const support::TempDirectory box;
    const std::string first = *box.read(gzipped(box.path("a.gz"), "p edge 3 2\ne 1 3\n"));
    const std::string second = *box.read(gzipped(box.path("b.gz"), "e 3 2\n"));
    EXPECT_EQ(jury::readGraph(box.write("two.gz", first + second), jury::Format::Dimacs),
              (Graph{3, {{1, 3}, {2, 3}}, {1, 1, 1}}));
    for (const std::string& after : {std::string("x"), std::string(1, '\x1f'), std::string(512, '\0'),
                                     std::string("\x1f\x8b", 2) + "not a stream"}) {
        SCOPED_TRACE(testing::PrintToString(after));
        const std::string path = box.write("after.gz", first + second + after);
        try {
            jury::readGraph(path, jury::Format::Dimacs);
            ADD_FAILURE() << "accepted";
        } catch (const GraphError& e) {
            const std::string expected = after.starts_with("\x1f\x8b") ? path + ": damaged gzip data"
                                                                        : path + ": bytes after the end of the gzip data";
            EXPECT_TRUE(std::string(e.what()).starts_with(expected)) << e.what();
        }
    }
}

TEST(Files, AnErrorNamesTheFile)
{
    const support::TempDirectory box;
    const std::string path = box.write("bad.clq", "p edge 2 1\r\ne 1 1\r\n");
    try {
        jury::readGraph(path, jury::Format::Sniff);
        ADD_FAILURE() << "accepted";
    } catch (const GraphError& e) {
        EXPECT_EQ(std::string(e.what()), path + ": line 2: loop at vertex 1");
    }
}

// The compressed benchmark file against the counts its sources list.
TEST(Files, ReadsTheCompressedBenchmarkGraph)
{
    const Graph g = jury::readGraph(JURY_GRAPHS_DIR "/johnson16-2-4.clq.gz", jury::Format::Sniff);
    EXPECT_EQ(g.vertexCount, 120);
    EXPECT_EQ(g.edges.size(), 5460U);
}

TEST(Complement, HoldsExactlyTheMissingPairs)
{
    const std::vector<std::pair<Graph, Edges>> cases = {
        {{0, {}, {}}, {}},
        {{1, {}, {7}}, {}},
        {{3, {}, {1, 2, 3}}, {{1, 2}, {1, 3}, {2, 3}}},
        {{3, {{1, 2}, {1, 3}, {2, 3}}, {1, 2, 3}}, {}},
        {{4, {{1, 3}, {2, 4}}, {1, 2, 3, 4}}, {{1, 2}, {1, 4}, {2, 3}, {3, 4}}},
    };
    for (const auto& [graph, expected] : cases) {
        const Graph c = jury::complement(graph);
        EXPECT_EQ(c.vertexCount, graph.vertexCount);
        EXPECT_EQ(c.edges, expected);
        EXPECT_EQ(c.weights, graph.weights);
    }
}

// Published splitmix64 outputs (seed 0 and seed 1234567).
TEST(Weights, RandomWeightsComeFromSplitMix64)
{
    jury::SplitMix64 zero(0);
    EXPECT_EQ(zero.next(), 0xE220A8397B1DCDAFULL);
    jury::SplitMix64 g(1234567);
    const std::vector<std::uint64_t> expected = {6457827717110365317ULL, 3203168211198807973ULL,
                                                 9817491932198370423ULL, 4593380528125082431ULL,
                                                 16408922859458223821ULL};
    for (const std::uint64_t value : expected)
        EXPECT_EQ(g.next(), value);
    // 1 + each output mod 10
    EXPECT_EQ(jury::makeWeights("random:1234567:1:10", 5), (Weights{8, 4, 4, 2, 2}));
    // -3 + each output mod 4
    EXPECT_EQ(jury::makeWeights("random:1234567:-3:0", 5), (Weights{-2, -2, 0, 0, -2}));
    EXPECT_EQ(jury::makeWeights("random:9:5:5", 3), (Weights{5, 5, 5}));
}

TEST(Weights, UnitAndFiles)
{
    const support::TempDirectory box;
    EXPECT_EQ(jury::makeWeights("unit", 3), (Weights{1, 1, 1}));
    EXPECT_EQ(jury::makeWeights(box.write("w.txt", "3\r\n-1 0\n"), 3), (Weights{3, -1, 0}));
    EXPECT_THROW(jury::makeWeights(box.write("short.txt", "3 1"), 3), GraphError);
    EXPECT_THROW(jury::makeWeights(box.write("long.txt", "3 1 2 4"), 3), GraphError);
    EXPECT_THROW(jury::makeWeights(box.path("missing.txt"), 3), GraphError);
    for (const char* spec : {"random:1:2", "random:x:1:2", "random:1:5:4", "random:1:1:2:3", "random:-1:1:2",
                             "random:1:+-1:2", "random:1:1:--2", "random:+1:1:2", "random:1:1:2 "})
        EXPECT_THROW(jury::makeWeights(spec, 3), GraphError) << spec;
}

TEST(Limits, TheCheckReadsSixteenBitsAtMost)
{
    struct LimitCase {
        Graph graph;
        bool positiveOnly;
        bool accepted;
    };
    const std::vector<LimitCase> cases = {
        {{32767, {}, {}}, false, true},
        {{32768, {}, {}}, false, false},
        {{2, {}, {-32768, 32767}}, false, true},
        {{2, {}, {-32769, 1}}, false, false},
        {{2, {}, {1, 32768}}, false, false},
        {{2, {}, {1, 32767}}, true, true},
        {{2, {}, {1, 0}}, true, false},
        {{2, {}, {-5, 3}}, true, false},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.graph.vertexCount);
        if (c.accepted)
            EXPECT_NO_THROW(jury::checkLimits(c.graph, c.positiveOnly));
        else
            EXPECT_THROW(jury::checkLimits(c.graph, c.positiveOnly), GraphError);
    }
}

// The rules of the problem's input format that a Graph can break: its
// size and its weights.
TEST(Limits, TheInputFormatTakesOneToAMillionEdgesAndPositiveWeights)
{
    struct FormatCase {
        std::string name;
        Graph graph;
        std::string fault;
    };
    const std::vector<FormatCase> cases = {
        {"one vertex", {1, {}, {1}}, ""},
        {"weights at the ends", {2, {{1, 2}}, {1, 32767}}, ""},
        {"no vertex", {0, {}, {}}, "0 vertices: the input format takes 1 to 32767"},
        {"too many vertices", {32768, {}, {}}, "32768 vertices: the input format takes 1 to 32767"},
        {"weight 0", {2, {}, {1, 0}}, "vertex 2 weighs 0: the input format takes weights 1 to 32767"},
        {"weight too large", {2, {}, {32768, 1}}, "vertex 1 weighs 32768: the input format takes weights 1 to 32767"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(jury::inputFormatFault(c.graph), c.fault) << c.name;
    EXPECT_EQ(jury::inputSizeFault(1415, 1'000'000), "");
    EXPECT_EQ(jury::inputSizeFault(1415, 1'000'001), "1000001 edges: the input format takes at most 1000000");
}

}  // namespace
