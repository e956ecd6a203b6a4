// vc-jury generate run as a process: the same bytes for the same seed,
// every family's file read by make with the optimum a brute force (or the
// family's construction) gives, the traps' greedy answers as far off as
// built, and the refusals.
#include "brute_force.hpp"
#include "graph.hpp"
#include "support/process.hpp"
#include "support/temp_directory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

using jury::Graph;

support::Finished runTool(const support::TempDirectory& box, std::vector<std::string> arguments)
{
    support::Launch launch(JURY_EXECUTABLE, std::move(arguments));
    launch.writesStandardOutput = true;
    return support::run(launch, box);
}

support::Finished generate(const support::TempDirectory& box, const std::string& family, const std::string& seed,
                           const std::string& out, std::vector<std::string> extra = {})
{
    std::vector<std::string> args{"generate", family, "--seed", seed, "--out", out};
    args.insert(args.end(), extra.begin(), extra.end());
    return runTool(box, args);
}

Graph readInput(const support::TempDirectory& box, const std::string& name)
{
    return jury::parseInput(box.read(name).value());
}

// The optimum make proves for the generated file, after the shipped check
// has accepted the files it wrote.
std::int64_t makeOptimum(const support::TempDirectory& box, const std::string& file)
{
    const support::Finished run = runTool(box, {"make", "--graph", file, "--out", "t"});
    EXPECT_EQ(run.exitCode, 0) << run.console;
    const support::Finished check = support::run(support::shippedCheck({"t/input.txt", "t/output.txt", "t/answer.txt"}), box);
    EXPECT_EQ(check.exitCode, 0) << check.console;
    return std::stoll(box.read("t/answer.txt").value_or("-1"));
}

// A uniform labelled tree on 8 vertices from seed 7, typed out: 1-2, 2-3,
// 2-4, 2-7, 3-5, 3-8, 5-6 (connected, 7 edges); {2, 3, 5} covers it.
TEST(Generate, TheSameSeedGivesTheSameBytes)
{
    const support::TempDirectory box;
    const support::Finished run = generate(box, "tree:n=8", "7", "a.txt");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(run.standardOutput, "a.txt: tree:n=8,w=1 seed 7, 8 vertices, 7 edges, optimum 3\n");
    EXPECT_EQ(box.read("a.txt"), "8 7\n1 2\n2 3\n2 4\n2 7\n3 5\n3 8\n5 6\n1 1 1 1 1 1 1 1\n");

    for (const std::string family : {"random:n=300,deg=3,w=1..1000", "geometric:n=300,deg=5", "planted:n=300"}) {
        SCOPED_TRACE(family);
        ASSERT_EQ(generate(box, family, "11", "b.txt").exitCode, 0);
        ASSERT_EQ(generate(box, family, "11", "dir/c.txt").exitCode, 0);
        ASSERT_EQ(generate(box, family, "12", "d.txt").exitCode, 0);
        EXPECT_EQ(box.read("b.txt"), box.read("dir/c.txt"));
        EXPECT_NE(box.read("b.txt"), box.read("d.txt"));
    }
}

struct FamilyCase {
    std::string family;
    bool knowsOptimum;  // the generator prints it
};

// Small members of every family: make's optimum is the brute force's, and
// where the family states one, it is that too.
TEST(Generate, EveryFamilyIsReadByMakeWithTheRightOptimum)
{
    const std::vector<FamilyCase> cases = {
        {"tree:n=13,w=1..9", true},
        {"forest:n=13,trees=3,w=1..9", true},
        {"bipartite:n=14,deg=3,w=1..9", false},
        {"bipartite:n=12,deg=4,left=3", false},
        {"grid:rows=3,cols=4,w=1..9", false},
        {"strip:width=2,length=7,w=1..9", false},
        {"planted:n=14,k=5,deg=3,w=1..20", true},
        {"random:n=14,deg=4,w=1..9", false},
        {"random:n=14,deg=2.5", false},
        {"geometric:n=14,deg=4,w=1..9", false},
        {"degree-trap:n=16", false},
        {"weight-trap:n=15", true},
        {"ratio-trap:n=14,d=3", true},
        {"matching-trap:n=16,a=2,b=5", true},
    };
    for (const FamilyCase& c : cases)
        for (const std::string seed : {"1", "2", "3"}) {
            SCOPED_TRACE(c.family + " seed " + seed);
            const support::TempDirectory box;
            const support::Finished run = generate(box, c.family, seed, "g.txt");
            ASSERT_EQ(run.exitCode, 0) << run.console;
            const std::int64_t optimum = testing_jury::bruteForceOptimum(readInput(box, "g.txt"));
            EXPECT_EQ(makeOptimum(box, "g.txt"), optimum);
            const bool printed = run.standardOutput.ends_with(", optimum " + std::to_string(optimum) + "\n");
            EXPECT_EQ(printed, c.knowsOptimum) << run.standardOutput;
        }
}

// Bipartite and trees at sizes beyond a brute force: König's theorem makes
// a maximum matching as large as a minimum cover (unit weights), and the
// tree's own optimum is printed.
std::int64_t maximumMatching(const Graph& g)
{
    std::vector<std::vector<int>> adjacent(static_cast<std::size_t>(g.vertexCount) + 1);
    for (const auto& [u, v] : g.edges) {
        adjacent[static_cast<std::size_t>(u)].push_back(v);
        adjacent[static_cast<std::size_t>(v)].push_back(u);
    }
    // Two-colour the vertices, then augmenting paths from each left one.
    std::vector<int> side(adjacent.size(), -1);
    for (int s = 1; s <= g.vertexCount; ++s) {
        if (side[static_cast<std::size_t>(s)] >= 0)
            continue;
        side[static_cast<std::size_t>(s)] = 0;
        std::vector<int> queue{s};
        for (std::size_t i = 0; i < queue.size(); ++i)
            for (const int x : adjacent[static_cast<std::size_t>(queue[i])])
                if (side[static_cast<std::size_t>(x)] < 0) {
                    side[static_cast<std::size_t>(x)] = 1 - side[static_cast<std::size_t>(queue[i])];
                    queue.push_back(x);
                }
    }
    std::vector<int> mate(adjacent.size(), 0);
    std::vector<int> visited(adjacent.size(), 0);
    int stamp = 0;
    const auto augment = [&](auto&& self, int u) -> bool {
        for (const int v : adjacent[static_cast<std::size_t>(u)]) {
            if (visited[static_cast<std::size_t>(v)] == stamp)
                continue;
            visited[static_cast<std::size_t>(v)] = stamp;
            if (mate[static_cast<std::size_t>(v)] == 0 || self(self, mate[static_cast<std::size_t>(v)])) {
                mate[static_cast<std::size_t>(v)] = u;
                return true;
            }
        }
        return false;
    };
    std::int64_t size = 0;
    for (int u = 1; u <= g.vertexCount; ++u)
        if (side[static_cast<std::size_t>(u)] == 0) {
            ++stamp;
            size += augment(augment, u) ? 1 : 0;
        }
    return size;
}

TEST(Generate, LargerBipartiteAndTreeOptimaAreTheKnownOnes)
{
    const support::TempDirectory box;
    ASSERT_EQ(generate(box, "bipartite:n=3000,deg=3", "4", "b.txt").exitCode, 0);
    EXPECT_EQ(makeOptimum(box, "b.txt"), maximumMatching(readInput(box, "b.txt")));
    const support::Finished tree = generate(box, "tree:n=32767,w=1..1000", "4", "t.txt");
    ASSERT_EQ(tree.exitCode, 0) << tree.console;
    EXPECT_TRUE(tree.standardOutput.ends_with(", optimum " + std::to_string(makeOptimum(box, "t.txt")) + "\n"))
        << tree.standardOutput;
}

// Repeatedly the vertex with an uncovered edge that is best by better(a, b),
// the lowest number among equals; the weight it takes.
template <class Better>
std::int64_t greedyCover(const Graph& g, Better better)
{
    const auto n = static_cast<std::size_t>(g.vertexCount);
    std::vector<std::vector<int>> adjacent(n + 1);
    for (const auto& [u, v] : g.edges) {
        adjacent[static_cast<std::size_t>(u)].push_back(v);
        adjacent[static_cast<std::size_t>(v)].push_back(u);
    }
    std::vector<bool> taken(n + 1, false);
    std::vector<std::int64_t> degree(n + 1);
    for (std::size_t v = 1; v <= n; ++v)
        degree[v] = static_cast<std::int64_t>(adjacent[v].size());
    std::int64_t weight = 0;
    for (;;) {
        std::size_t best = 0;
        for (std::size_t v = 1; v <= n; ++v)
            if (!taken[v] && degree[v] > 0 &&
                (best == 0 || better(g.weights[v - 1], degree[v], g.weights[best - 1], degree[best])))
                best = v;
        if (best == 0)
            return weight;
        taken[best] = true;
        weight += g.weights[best - 1];
        for (const int x : adjacent[best])
            if (!taken[static_cast<std::size_t>(x)]) {
                --degree[static_cast<std::size_t>(x)];
                degree[best]--;
            }
    }
}

// Both ends of each edge, in order, whose ends are both still free.
std::int64_t matchingCover(const Graph& g)
{
    std::vector<bool> taken(static_cast<std::size_t>(g.vertexCount) + 1, false);
    std::int64_t weight = 0;
    for (const auto& [u, v] : g.edges)
        if (!taken[static_cast<std::size_t>(u)] && !taken[static_cast<std::size_t>(v)]) {
            taken[static_cast<std::size_t>(u)] = taken[static_cast<std::size_t>(v)] = true;
            weight += g.weights[static_cast<std::size_t>(u - 1)] + g.weights[static_cast<std::size_t>(v - 1)];
        }
    return weight;
}

TEST(Generate, TheTrapsCatchTheGreedyCoversTheyAreBuiltFor)
{
    const auto byDegree = [](std::int64_t, std::int64_t d, std::int64_t, std::int64_t bestD) { return d > bestD; };
    const auto byWeight = [](std::int64_t w, std::int64_t, std::int64_t bestW, std::int64_t) { return w < bestW; };
    const auto byRatio = [](std::int64_t w, std::int64_t d, std::int64_t bestW, std::int64_t bestD) {
        return w * bestD < bestW * d;
    };
    const support::TempDirectory box;

    // 53 tops and 145 bottoms (198 vertices, 53 + the sum of 53 / i for i
    // in 2..32): the greedy takes the bottoms, 2.7 times the tops.
    ASSERT_EQ(generate(box, "degree-trap:n=200", "1", "d.txt").exitCode, 0);
    const std::int64_t degreeOptimum = makeOptimum(box, "d.txt");
    EXPECT_LE(degreeOptimum, 53);
    EXPECT_EQ(greedyCover(readInput(box, "d.txt"), byDegree), 145);

    // 40 stars of 4 leaves: 160 against 80.
    ASSERT_EQ(generate(box, "weight-trap:n=200", "1", "w.txt").exitCode, 0);
    EXPECT_EQ(makeOptimum(box, "w.txt"), 80);
    EXPECT_EQ(greedyCover(readInput(box, "w.txt"), byWeight), 160);

    // 18 spiders of 5 legs: 18 * 14 against 18 * 10.
    ASSERT_EQ(generate(box, "ratio-trap:n=200", "1", "r.txt").exitCode, 0);
    EXPECT_EQ(makeOptimum(box, "r.txt"), 180);
    EXPECT_EQ(greedyCover(readInput(box, "r.txt"), byRatio), 252);

    // 22 copies of K(3, 6): 132 against 66.
    ASSERT_EQ(generate(box, "matching-trap:n=200", "1", "m.txt").exitCode, 0);
    EXPECT_EQ(makeOptimum(box, "m.txt"), 66);
    EXPECT_EQ(matchingCover(readInput(box, "m.txt")), 132);
}

// DIMACS and PACE hold the same graph as the input format.
TEST(Generate, WritesDimacsAndPaceForUnitWeights)
{
    const support::TempDirectory box;
    ASSERT_EQ(generate(box, "random:n=40,deg=3", "9", "g.txt").exitCode, 0);
    ASSERT_EQ(generate(box, "random:n=40,deg=3", "9", "g.clq", {"--format", "dimacs"}).exitCode, 0);
    ASSERT_EQ(generate(box, "random:n=40,deg=3", "9", "g.gr", {"--format", "pace"}).exitCode, 0);
    EXPECT_TRUE(box.read("g.clq")->starts_with("p edge 40 60\ne "));
    EXPECT_TRUE(box.read("g.gr")->starts_with("p td 40 60\n"));
    const Graph expected = readInput(box, "g.txt");
    EXPECT_EQ(jury::parseGraph(box.read("g.clq").value(), jury::Format::Sniff), expected);
    EXPECT_EQ(jury::parseGraph(box.read("g.gr").value(), jury::Format::Sniff), expected);
}

struct RefusedCase {
    std::vector<std::string> arguments;
    std::string message;  // a part of the console
};

TEST(Generate, RefusesBadFamiliesAndArgumentsWritingNothing)
{
    const auto gen = [](std::string family, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"generate", std::move(family), "--seed", "1", "--out", "g.txt"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    const std::vector<RefusedCase> cases = {
        {{"generate"}, "vc-jury generate: family is required\nRun \"vc-jury generate --help\" for the options.\n"},
        {{"generate", "tree", "--out", "g.txt"}, "vc-jury generate: --seed is required"},
        {{"generate", "tree", "--seed", "1"}, "vc-jury generate: --out is required"},
        {{"generate", "tree", "--seed", "-1", "--out", "g.txt"},
         "vc-jury generate: --seed: a whole number 0..18446744073709551615, not \"-1\""},
        {{"generate", "tree", "tree", "--seed", "1", "--out", "g.txt"}, "The following argument was not expected: tree"},
        {gen("tree", {"--format", "xml"}), "--format: input, dimacs or pace, not \"xml\""},
        {gen("lattice"), "family \"lattice\": no family \"lattice\""},
        {gen("tree:m=3"), "family \"tree:m=3\": tree takes no \"m\""},
        {gen("tree:n"), "expected key=value, not \"n\""},
        {gen("tree:n=5,n=6"), "\"n\" given twice"},
        {gen("tree:n=40000"), "n wants a whole number 0..32767, not \"40000\""},
        {gen("random:deg=x"), "deg wants a decimal number"},
        {gen("random:w=0..3"), "w wants LO..HI or one weight, within 1..32767, not \"0..3\""},
        {gen("random:w=9..3"), "w wants LO..HI"},
        {gen("random:n=10,deg=20"), "100 edges wanted, at most 45 possible"},
        {gen("planted:n=10,k=6"), "k must lie in 0..n/2"},
        {gen("grid:rows=200,cols=200"), "more than 32767 vertices"},
        {gen("matching-trap:a=3,b=3"), "want 1 <= a < b"},
        {gen("tree:n=5,w=1..9", {"--format", "dimacs"}), "weights other than 1, which only the input format carries"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const support::TempDirectory box;
        const support::Finished run = runTool(box, c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.console.find(c.message), std::string::npos) << run.console;
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_FALSE(box.exists("g.txt"));
    }
}

// The file is replaced whole; a folder or a symbolic link in its place is
// refused, and no stage or lock is left beside it.
TEST(Generate, ReplacesAFileWholeAndRefusesAFolder)
{
    const support::TempDirectory box;
    box.write("g.txt", "old text, longer than the tree that replaces it\n");
    ASSERT_EQ(generate(box, "tree:n=3", "1", "g.txt").exitCode, 0);
    EXPECT_EQ(box.read("g.txt")->substr(0, 4), "3 2\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(box.root()), {}), 1);

    std::filesystem::create_directory(box.path("folder"));
    std::filesystem::create_symlink("g.txt", box.path("link"));
    const std::vector<RefusedCase> cases = {
        {{"generate", "tree", "--seed", "1", "--out", "folder"}, "folder is a folder; nothing written"},
        {{"generate", "tree", "--seed", "1", "--out", "link"}, "link is a symbolic link: name the file itself"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const support::Finished run = runTool(box, c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.console.find(c.message), std::string::npos) << run.console;
    }
    EXPECT_TRUE(std::filesystem::is_empty(box.path("folder")));
    EXPECT_EQ(box.read("link"), box.read("g.txt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(box.root()), {}), 3);
}

TEST(Generate, HelpListsEveryFamily)
{
    const support::TempDirectory box;
    const support::Finished run = runTool(box, {"generate", "--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* family : {"tree", "forest", "bipartite", "grid", "strip", "planted", "random", "geometric",
                               "degree-trap", "weight-trap", "ratio-trap", "matching-trap"})
        EXPECT_NE(run.standardOutput.find(std::string("  ") + family + ": "), std::string::npos) << family;
}

}  // namespace
