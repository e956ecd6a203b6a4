// The vertex cover check, end to end: the jury's data, the contestant's
// answer, every outcome in its order, the limits of the tables and the
// weight sum, and one large generated graph.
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

// The path with a jury's optimum of 3, one more than the true one.
const std::string kPathJuryTooHigh = "3 3 2 0 1 3 0 2 0 1 5 1";

// The same edge listed only in vertex 1's list; weights 5 and 4, optimum 4.
const std::string kOneSided = "4 2 2 0 0 5 4";

std::string repeat(std::string_view token, std::size_t times)
{
    std::string s;
    for (std::size_t i = 0; i < times; ++i) {
        s += token;
        s += ' ';
    }
    return s;
}

// N vertices of weight 1 with the single edge N-1 to N: optimum 1.
std::string lastEdgeOf(int n)
{
    std::string s = "1 " + std::to_string(n) + "\n" + repeat("0", static_cast<std::size_t>(n - 2));
    s += std::to_string(n) + " 0 " + std::to_string(n - 1) + " 0\n";
    return s + repeat("1", static_cast<std::size_t>(n));
}

// Vertex 1 alone, weight 32767. Listed 131077 times its weights add up to
// 4295000059, which a 32-bit sum wraps around to 32763.
const std::string kHeavyVertex = "32763 1 0 32767";
constexpr std::size_t kWrappingCount = 131077;

std::vector<CheckCase> coverCases()
{
    return {
        // each outcome, in the order of outcomes: the first that applies wins
        {"answer_error_beats_output_error", "x", "3 2 2 0 1 0 3", 5,
         u8"Неожиданный конец файла, ожидалось целое число (ans.txt)"},
        {"format_error_in_list_beats_wrong_cost", "4 2 x", kEdge, 2, u8"Вместо \"x\" ожидалось целое число"},
        {"vertex_too_large_beats_wrong_cost", "4 1 40000", kEdge, 2, u8"Слишком большое число (ожидалось Integer)"},
        {"wrong_cost_beats_bad_vertex", "4 0", kEdge, 1, u8"Неверный ответ"},
        {"bad_vertex_beats_uncovered_edge", "2 3 0", kPath, 1, u8"Неверный номер вершины 0"},
        {"uncovered_edge_beats_wrong_sum", "2 1", kPath, 1, u8"Не покрывает"},
        {"wrong_sum_beats_disorder", "2 3 1 1", kPath, 1, u8"Не совпадает реальная и выведенная стоимости"},
        {"disorder_is_partial", "2 3 1", kPath, 6, u8"Вершины неупорядочены"},
        {"path_accepted", "2 1 3", kPath, 0, u8""},

        // a claimed cost below the jury's: a right cover of that cost proves
        // the jury wrong, in any order; anything else is a wrong answer
        {"right_cover_below_the_jury_fails_the_check", "2 1 3", kPathJuryTooHigh, 5,
         u8"Ответ участника лучше ответа жюри"},
        {"unordered_right_cover_below_the_jury_fails_the_check", "2 3 1", kPathJuryTooHigh, 5,
         u8"Ответ участника лучше ответа жюри"},
        {"empty_cover_below_a_jury_with_no_edges", "0", "3 2 0 0 3 4", 5, u8"Ответ участника лучше ответа жюри"},
        {"no_cover_below_the_jury", "1 1", kPathJuryTooHigh, 1, u8"Неверный ответ"},
        {"wrong_sum_below_the_jury", "1 1 3", kPathJuryTooHigh, 1, u8"Неверный ответ"},
        {"bad_vertex_below_the_jury", "2 0 1 3", kPathJuryTooHigh, 1, u8"Неверный ответ"},
        {"right_cover_above_the_jury", "5 2", kPathJuryTooHigh, 1, u8"Неверный ответ"},

        // the edge listed from both sides
        {"cover_of_the_cheaper_end", "3 1", kEdge, 0, u8""},
        {"cover_of_the_dearer_end_costs_more", "4 2", kEdge, 1, u8"Неверный ответ"},
        {"empty_list", "3", kEdge, 1, u8"Не покрывает"},
        {"vertex_listed_twice_counts_twice", "3 1 1", kEdge, 1, u8"Не совпадает реальная и выведенная стоимости"},
        {"bad_token_in_list", "3 1 x", kEdge, 2, u8"Вместо \"x\" ожидалось целое число"},
        {"empty_output", "", kEdge, 2, u8"Неожиданный конец файла, ожидалось целое число"},
        {"equal_neighbours_are_in_order", "6 1 1", "6 2 2 0 1 0 3 4", 0, u8""},

        // an edge listed from one side only is examined from that side
        {"one_sided_edge_covered_by_its_far_end", "4 2", kOneSided, 0, u8""},
        {"one_sided_edge_covered_by_its_near_end", "5 1", "5 2 2 0 0 5 4", 0, u8""},
        {"one_sided_edge_uncovered", "0", "0 2 2 0 0 5 4", 1, u8"Не покрывает"},

        // no vertices
        {"no_vertices", "0", "0 0", 0, u8""},
        {"negative_vertex_count_reads_nothing_more", "0", "0 -3 garbage", 0, u8""},
        {"no_vertices_with_a_listed_vertex", "0 5", "0 0", 0, u8""},
        {"no_vertices_listed_out_of_order", "0 5 3", "0 0", 6, u8"Вершины неупорядочены"},
        {"no_vertices_with_a_cost", "1", "0 0", 1, u8"Неверный ответ"},
        {"no_vertices_claimed_cost_without_weight", "1", "1 0", 1,
         u8"Не совпадает реальная и выведенная стоимости"},
        {"nothing_read_after_the_last_weight", "3 1", kEdge + " x 40000", 0, u8""},

        // the answer's bounds
        {"more_than_1000_vertices", "1 1500", lastEdgeOf(1500), 0, u8""},
        {"more_than_1000_vertices_uncovered", "1 1", lastEdgeOf(1500), 1, u8"Не покрывает"},
        {"largest_vertex_count", "1 32766", lastEdgeOf(32767), 0, u8""},
        {"neighbour_above_n", "3 1", "3 2 3 0 1 0 3 4", 5, u8"Неверный номер вершины 3 (ans.txt)"},
        {"neighbour_below_1", "3 1", "3 2 2 0 -1 0 3 4", 5, u8"Неверный номер вершины -1 (ans.txt)"},
        {"neighbour_checked_as_soon_as_read", "3 1", "3 2 7", 5, u8"Неверный номер вершины 7 (ans.txt)"},
        {"neighbour_32767_of_no_graph", "3 1", "3 2 32767 0 1 0 3 4", 5,
         u8"Неверный номер вершины 32767 (ans.txt)"},
        {"neighbour_of_32768", "3 1", "3 2 32768", 5, u8"Слишком большое число (ожидалось Integer) (ans.txt)"},

        // the contestant's bounds
        {"vertex_zero", "3 0 1", kEdge, 1, u8"Неверный номер вершины 0"},
        {"negative_vertex", "3 1 -5", kEdge, 1, u8"Неверный номер вершины -5"},
        {"first_bad_vertex_in_output_order", "3 1 -2 0 -9", kEdge, 1, u8"Неверный номер вершины -2"},
        {"smallest_vertex", "3 -32768", kEdge, 1, u8"Неверный номер вершины -32768"},
        {"vertex_above_n_weighs_nothing", "3 1 3 1000 1001 32767", kEdge, 0, u8""},
        {"vertex_above_n_covers_nothing", "0 32767", "0 2 2 0 1 0 3 4", 1, u8"Не покрывает"},
        {"vertex_above_n_out_of_order", "3 32767 1", kEdge, 6, u8"Вершины неупорядочены"},
        {"list_of_more_than_1000", "3000 " + repeat("1", 1000) + repeat("2", 1000), "3000 2 2 0 1 0 1 2", 0, u8""},
        {"long_list_out_of_order", "1500 " + repeat("1", 1499) + "2 1", "1500 2 2 0 1 0 1 0", 6,
         u8"Вершины неупорядочены"},
        {"sum_that_wraps_in_32_bits", "32763 " + repeat("1", kWrappingCount), kHeavyVertex, 1,
         u8"Не совпадает реальная и выведенная стоимости"},
        {"negative_weights_add_up", "-7 1 2", "-7 2 2 0 1 0 -3 -4", 0, u8""},
    };
}

class VertexCover : public testing::TestWithParam<CheckCase> {};

TEST_P(VertexCover, VerdictInBothModes) { e2e::runCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Check, VertexCover, testing::ValuesIn(coverCases()), e2e::caseName<CheckCase>);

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
