// The vertex cover check, end to end: the jury's data, the contestant's
// answer, every outcome in its order, the limits of the tables and the
// weight sum, and one large generated graph.
#include "check_cases.hpp"
#include "e2e.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using e2e::CheckCase;
using e2e::kEdge;
using e2e::kPath;
using support::Finished;
using support::shippedCheck;
using support::TempDirectory;

// A random graph on 32767 vertices with about a million listed neighbours,
// every edge touching a chosen half of the vertices; that half, in order,
// is the answer.
TEST(LargeGraph, MillionNeighboursAccepted)
{
    constexpr int kVertices = 32767;
    constexpr int kEdges = 750000;
    std::mt19937 random(20240601);
    std::vector<bool> chosen(kVertices + 1);
    for (int v = 1; v <= kVertices; ++v)
        chosen[static_cast<std::size_t>(v)] = random() % 2 == 0;
    std::vector<int> inCover;
    for (int v = 1; v <= kVertices; ++v)
        if (chosen[static_cast<std::size_t>(v)])
            inCover.push_back(v);

    std::vector<std::vector<int>> lists(kVertices + 1);
    std::uniform_int_distribution<int> anyVertex(1, kVertices);
    std::uniform_int_distribution<std::size_t> anyChosen(0, inCover.size() - 1);
    for (int e = 0; e < kEdges; ++e) {
        const int u = inCover[anyChosen(random)];
        const int v = anyVertex(random);
        switch (random() % 3) {  // listed from u's side, v's side, or both
        case 0:
            lists[static_cast<std::size_t>(u)].push_back(v);
            break;
        case 1:
            lists[static_cast<std::size_t>(v)].push_back(u);
            break;
        default:
            lists[static_cast<std::size_t>(u)].push_back(v);
            lists[static_cast<std::size_t>(v)].push_back(u);
        }
    }
    std::vector<int> weights(kVertices + 1);
    std::int64_t cost = 0;
    std::size_t listed = 0;
    for (int v = 1; v <= kVertices; ++v) {
        weights[static_cast<std::size_t>(v)] = static_cast<int>(random() % 100) + 1;
        if (chosen[static_cast<std::size_t>(v)])
            cost += weights[static_cast<std::size_t>(v)];
        listed += lists[static_cast<std::size_t>(v)].size();
    }
    ASSERT_GT(listed, 900000u);

    std::string answer = std::to_string(cost) + "\n" + std::to_string(kVertices) + "\n";
    for (int v = 1; v <= kVertices; ++v) {
        for (const int w : lists[static_cast<std::size_t>(v)])
            answer += std::to_string(w) + ' ';
        answer += "0\n";
    }
    for (int v = 1; v <= kVertices; ++v)
        answer += std::to_string(weights[static_cast<std::size_t>(v)]) + ' ';
    std::string output = std::to_string(cost) + "\n";
    for (const int v : inCover)
        output += std::to_string(v) + ' ';

    const TempDirectory box;
    box.write("in.txt", "1");
    box.write("ans.txt", answer);
    box.write("out.txt", output);
    const Finished run = support::run(shippedCheck({"in.txt", "out.txt", "ans.txt", "res.txt"}), box);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(box.read("res.txt"), e2e::resultFileText(0, u8""));
}

}  // namespace
