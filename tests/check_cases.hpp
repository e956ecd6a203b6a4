// The tables of the check's verdicts that both runners go through, typed
// once: the Linux suites run build/check on them, the Windows runner
// check.exe under Wine. Each row is one run in both modes (e2e::runCase).
#pragma once

#include "e2e.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// Two vertices joined by one edge listed from both sides, weights 3 and 4,
// optimum 3: "3 1" is accepted.
inline const std::string kAnswer = "3\r\n2\r\n2 0\r\n1 0\r\n3 4\r\n";

// ---- Streams: the three files and their roles, the end of data, tokens
// and numbers, the 255-byte cuts, the streams' blocks

// head, then blanks up to offset bytes in all.
inline std::string padTo(std::string head, std::size_t offset)
{
    head.resize(offset, ' ');
    return head;
}

// Where the streams fetch their second block.
inline constexpr std::size_t kBlock = 65536;

inline std::vector<CheckCase> streamCases()
{
    const std::string token255 = std::string(254, '0') + "1";
    const std::string token256 = std::string(255, '0') + "1";
    return {
        // the three files and their roles
        {"missing_input_goes_unnoticed", "3 1", kAnswer, 0, u8"", std::nullopt},
        {"missing_output", std::nullopt, kAnswer, 2, u8"Отсутствует файл out.txt"},
        {"missing_output_before_missing_answer", std::nullopt, std::nullopt, 2,
         u8"Отсутствует файл out.txt"},
        {"missing_answer_reads_as_empty", "3 1", std::nullopt, 5,
         u8"Неожиданный конец файла, ожидалось целое число (ans.txt)"},
        {"input_file_is_never_read", "3 1", kAnswer, 0, u8"", "garbage $ -- \x1a 3.5"},
        {"empty_output", "", kAnswer, 2, u8"Неожиданный конец файла, ожидалось целое число"},
        {"output_of_separators_only", " \t\r\n", kAnswer, 2,
         u8"Неожиданный конец файла, ожидалось целое число"},
        {"answer_ends_inside_the_lists", "3 1", "3 2 2 0", 5,
         u8"Неожиданный конец файла, ожидалось целое число (ans.txt)"},
        {"lone_cr_separates", "3\r1", kAnswer, 0, u8""},
        {"separators_anywhere", "\t\r\n 3 \t\r\n1\r\n\r\n", "\t3\n2\r2\t0 1\r\n0\n\n3\t4", 0, u8""},

        // byte 26 ends the data
        {"output_starting_with_byte_26", "\x1a" "3 1", kAnswer, 2,
         u8"Неожиданный конец файла, ожидалось целое число"},
        {"number_directly_before_byte_26", "3 1\x1a" "7 x", kAnswer, 0, u8""},
        {"byte_26_hides_the_list", "3\x1a 1", kAnswer, 1, u8"Не покрывает"},
        {"byte_26_inside_the_answer", "3 1", "3 2 2 0 1 0 3\x1a 4", 5,
         u8"Неожиданный конец файла, ожидалось целое число (ans.txt)"},

        // tokens of 255 and 256 characters
        {"token_of_255_in_output", "3 " + token255, kAnswer, 0, u8""},
        {"token_of_256_in_output", "3 " + token256, kAnswer, 2, u8"Слишком длинная строка во входном файле"},
        {"token_of_255_in_answer", "3 1", std::string(254, '0') + kAnswer, 0, u8""},
        {"token_of_256_in_answer", "3 1", std::string(255, '0') + kAnswer, 5,
         u8"Слишком длинная строка во входном файле (ans.txt)"},

        // number syntax, routed by the file's role
        {"not_a_number_in_output", "3 1 x", kAnswer, 2, u8"Вместо \"x\" ожидалось целое число"},
        {"letters_after_digits_in_output", "3 12abc", kAnswer, 2, u8"Вместо \"12abc\" ожидалось целое число"},
        {"double_sign_in_output", "--3 1", kAnswer, 2, u8"Вместо \"--3\" ожидалось целое число"},
        {"decimal_point_in_answer", "3 1", kEdge + ".0", 5,
         u8"Вместо \"4.0\" ожидалось целое число (ans.txt)"},
        {"lone_dollar_in_answer", "3 1", "$ 2 2 0 1 0 3 4", 5, u8"Вместо \"$\" ожидалось целое число (ans.txt)"},
        {"signs_and_hexadecimal", "+$3 +1", "$3 +2 $2 0 1 -0 3 4", 0, u8""},
        // a cost read equal to the optimum passes on to the weight check
        {"largest_32_bit_cost", "2147483647", "$7FFFFFFF 0", 1, u8"Не совпадает реальная и выведенная стоимости"},
        {"cost_beyond_32_bits", "2147483648", "2147483647 0", 2,
         u8"Вместо \"2147483648\" ожидалось целое число"},
        {"smallest_32_bit_cost_in_hexadecimal", "-$80000000", "-2147483648 0", 1,
         u8"Не совпадает реальная и выведенная стоимости"},
        {"negated_hexadecimal", "-$FFFFFFFF 1", "1 1 0 1", 0, u8""},
        {"hexadecimal_beyond_32_bits", "$100000000", "0 0", 2, u8"Вместо \"$100000000\" ожидалось целое число"},

        // 16-bit numbers
        {"vertex_of_32768", "3 32768", kAnswer, 2, u8"Слишком большое число (ожидалось Integer)"},
        {"vertex_of_minus_32769", "3 -32769", kAnswer, 2, u8"Слишком большое число (ожидалось Integer)"},
        {"vertex_of_hexadecimal_FFFF", "3 $FFFF", kAnswer, 2, u8"Слишком большое число (ожидалось Integer)"},
        {"vertex_of_FFFF8000_is_minus_32768", "3 $FFFF8000", kAnswer, 1, u8"Неверный номер вершины -32768"},
        {"vertex_count_of_32768", "3 1", "3 32768", 5, u8"Слишком большое число (ожидалось Integer) (ans.txt)"},
        {"weight_of_40000", "3 1", "3 2 2 0 1 0 3 40000", 5,
         u8"Слишком большое число (ожидалось Integer) (ans.txt)"},

        // tokens and separators across the streams' blocks
        {"number_across_blocks", padTo("3", kBlock - 6) + "0000000001", kAnswer, 0, u8""},
        {"token_joined_across_blocks", padTo("3", kBlock - 1) + "1x", kAnswer, 2,
         u8"Вместо \"1x\" ожидалось целое число"},
        {"byte_26_opening_the_second_block", padTo("3", kBlock - 1) + "1\x1a" "7", kAnswer, 0, u8""},
        {"last_byte_of_the_block_is_the_end", padTo("3", kBlock - 1) + "1", kAnswer, 0, u8""},
        {"blanks_over_several_blocks", padTo("3", 3 * kBlock + 17) + "1", kAnswer, 0, u8""},
        {"token_of_255_across_blocks", padTo("3", kBlock - 100) + token255, kAnswer, 0, u8""},
        {"token_of_256_across_blocks", padTo("3", kBlock - 100) + token256, kAnswer, 2,
         u8"Слишком длинная строка во входном файле"},
        {"answer_token_across_blocks", "3 1", padTo("", kBlock - 1) + "0" + kEdge, 0, u8""},
    };
}

// ---- The vertex cover check: every outcome in its order, the limits of
// the tables and the weight sum

// The path with a jury's optimum of 3, one more than the true one.
inline const std::string kPathJuryTooHigh = "3 3 2 0 1 3 0 2 0 1 5 1";

// The same edge listed only in vertex 1's list; weights 5 and 4, optimum 4.
inline const std::string kOneSided = "4 2 2 0 0 5 4";

inline std::string repeat(std::string_view token, std::size_t times)
{
    std::string s;
    for (std::size_t i = 0; i < times; ++i) {
        s += token;
        s += ' ';
    }
    return s;
}

// N vertices of weight 1 with the single edge N-1 to N: optimum 1.
inline std::string lastEdgeOf(int n)
{
    std::string s = "1 " + std::to_string(n) + "\n" + repeat("0", static_cast<std::size_t>(n - 2));
    s += std::to_string(n) + " 0 " + std::to_string(n - 1) + " 0\n";
    return s + repeat("1", static_cast<std::size_t>(n));
}

// Vertex 1 alone, weight 32767. Listed 131077 times its weights add up to
// 4295000059, which a 32-bit sum wraps around to 32763.
inline const std::string kHeavyVertex = "32763 1 0 32767";
inline constexpr std::size_t kWrappingCount = 131077;

inline std::vector<CheckCase> coverCases()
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

}  // namespace e2e
