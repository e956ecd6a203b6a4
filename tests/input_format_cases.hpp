// The input validator's table, typed once for the Linux and the Windows
// runners: well-formed inputs, and malformed ones that differ from a
// well-formed one by one fault, with the fault's line, column and text.
#pragma once

#include "support/instances.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace e2e {

using support::kPathInput;

// The input validator of a Kattis package: exactly the problem's input
// format on standard input (judges/kattis/INPUT_FORMAT.md), 42 when it
// holds, 43 with the line and column of the first fault otherwise. Each
// malformed input differs from a well-formed one by one fault.
struct ValidatorCase {
    std::string name;
    std::string input;
    std::u8string fault;  // empty: the input is well formed

    friend void PrintTo(const ValidatorCase& c, std::ostream* os) { *os << c.name; }
};

inline std::vector<ValidatorCase> validatorCases()
{
    const std::string edges = "3 2\n1 2\n2 3\n";
    return {
        {"path", kPathInput, u8""},
        {"one_vertex_no_edge", "1 0\n7\n", u8""},
        {"edge_ends_in_either_order_and_largest_weight", "2 1\n2 1\n32767 1\n", u8""},
        {"largest_numbers", "32767 0\n" + [] {
             std::string w;
             for (int i = 0; i < 32767; ++i)
                 w += i == 0 ? "32767" : " 1";
             return w + "\n";
         }(), u8""},

        {"empty", "", u8"строка 1, столбец 1: ожидалось десятичное число без знака, а не конец файла"},
        {"cr_lf", "3 2\r\n1 2\n2 3\n1 5 1\n", u8"строка 1, столбец 4: ожидался конец строки (LF), а не байт 13"},
        {"two_blanks", "3  2\n1 2\n2 3\n1 5 1\n",
         u8"строка 1, столбец 3: ожидалось десятичное число без знака, а не байт 32"},
        {"tab", "3\t2\n1 2\n2 3\n1 5 1\n", u8"строка 1, столбец 2: ожидался один пробел, а не байт 9"},
        {"leading_blank", " 3 2\n1 2\n2 3\n1 5 1\n",
         u8"строка 1, столбец 1: ожидалось десятичное число без знака, а не байт 32"},
        {"blank_at_line_end", "3 2 \n1 2\n2 3\n1 5 1\n",
         u8"строка 1, столбец 4: ожидался конец строки (LF), а не байт 32"},
        {"blank_line", "3 2\n\n1 2\n2 3\n1 5 1\n",
         u8"строка 2, столбец 1: ожидалось десятичное число без знака, а не байт 10"},
        {"leading_zero", "3 2\n01 2\n2 3\n1 5 1\n", u8"строка 2, столбец 1: число с ведущим нулём"},
        {"plus_sign", "3 2\n+1 2\n2 3\n1 5 1\n",
         u8"строка 2, столбец 1: ожидалось десятичное число без знака, а не байт 43"},
        {"dollar", "3 2\n1 $2\n2 3\n1 5 1\n",
         u8"строка 2, столбец 3: ожидалось десятичное число без знака, а не байт 36"},
        {"negative_weight", edges + "1 -5 1\n",
         u8"строка 4, столбец 3: ожидалось десятичное число без знака, а не байт 45"},
        {"decimal_point", "1 0\n1.5\n", u8"строка 2, столбец 2: ожидался конец строки (LF), а не байт 46"},
        {"weight_zero", edges + "1 0 1\n", u8"строка 4, столбец 3: вес = 0 вне пределов от 1 до 32767"},
        {"weight_32768", edges + "1 5 32768\n", u8"строка 4, столбец 5: вес = 32768 вне пределов от 1 до 32767"},
        {"no_vertices", "0 0\n\n", u8"строка 1, столбец 1: N = 0 вне пределов от 1 до 32767"},
        {"vertices_32768", "32768 0\n1\n", u8"строка 1, столбец 1: N = 32768 вне пределов от 1 до 32767"},
        {"twenty_digits", "99999999999999999999 0\n1\n",
         u8"строка 1, столбец 1: N = 99999999999999999999 вне пределов от 1 до 32767"},
        {"edges_1000001", "3 1000001\n1 2\n",
         u8"строка 1, столбец 3: M = 1000001 вне пределов от 0 до 1000000"},
        {"vertex_zero", "3 2\n0 2\n2 3\n1 5 1\n", u8"строка 2, столбец 1: u = 0 вне пределов от 1 до 3"},
        {"vertex_above_n", "3 2\n1 2\n2 4\n1 5 1\n", u8"строка 3, столбец 3: v = 4 вне пределов от 1 до 3"},
        {"loop", "3 2\n1 2\n2 2\n1 5 1\n", u8"строка 3, столбец 1: петля: u = v = 2"},
        {"repeated_edge_reversed", "3 2\n1 2\n2 1\n1 5 1\n", u8"строка 3, столбец 1: ребро повторяет строку 2"},
        {"fewer_edges_than_m", "3 3\n1 2\n2 3\n1 5 1\n", u8"строка 4, столбец 3: v = 5 вне пределов от 1 до 3"},
        {"too_few_weights", edges + "1 5\n", u8"строка 4, столбец 4: ожидался один пробел, а не байт 10"},
        {"too_many_weights", edges + "1 5 1 7\n", u8"строка 4, столбец 6: ожидался конец строки (LF), а не байт 32"},
        {"no_final_line_end", edges + "1 5 1",
         u8"строка 4, столбец 6: ожидался конец строки (LF), а не конец файла"},
        {"blank_line_after_the_end", kPathInput + "\n", u8"строка 5, столбец 1: данные после последней строки"},
        {"byte_26_after_the_end", kPathInput + "\x1a", u8"строка 5, столбец 1: данные после последней строки"},
        {"byte_26_in_a_line", "3 2\n1 2\x1a\n2 3\n1 5 1\n",
         u8"строка 2, столбец 4: ожидался конец строки (LF), а не байт 26"},
    };
}

}  // namespace e2e
