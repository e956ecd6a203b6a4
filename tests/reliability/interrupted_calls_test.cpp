// The check amid signals: every open, read, write and ftruncate it makes is
// cut short with EINTR, once or in a storm of several in a row, before it
// goes through. Each interrupted call must be made again, so every verdict
// comes out as without the signals, on the console and in the result file,
// over data that takes many reads of each of the three files.
#include "e2e.hpp"
#include "faulty_check.hpp"
#include "support/instances.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace reliability {
namespace {

using e2e::CheckCase;
using support::kEdge;

// More than the streams' block, so that each file takes several reads.
const std::string kBlanks(3 * 65536 + 17, ' ');

std::vector<CheckCase> verdictCases()
{
    return {
        {"accepted", "3 1", kEdge, 0, u8""},
        {"accepted_after_many_blocks_of_each_file", "3" + kBlanks + "1", kBlanks + kEdge, 0, u8"",
         kBlanks + "1"},
        {"wrong_cost", "4 2", kEdge, 1, u8"Неверный ответ"},
        {"not_a_cover", "3", kEdge, 1, u8"Не покрывает"},
        {"wrong_format", "3 1 x", kEdge, 2, u8"Вместо \"x\" ожидалось целое число"},
        {"wrong_format_after_many_blocks", "3 1" + kBlanks + "x", kEdge, 2, u8"Вместо \"x\" ожидалось целое число"},
        {"partial", "2 3 1", support::kPath, 6, u8"Вершины неупорядочены"},
        {"output_ended_by_ctrl_z", "3 1\x1a junk", kEdge, 0, u8""},
        {"missing_output", std::nullopt, kEdge, 2, u8"Отсутствует файл out.txt"},
        {"missing_input", "3 1", kEdge, 0, u8"", std::nullopt},
        {"check_failed", "3 1", "3 2 2 0", 5, u8"Неожиданный конец файла, ожидалось целое число (ans.txt)"},
        {"check_failed_after_many_blocks", "3 1", kBlanks + "3 2 2 0" + kBlanks, 5,
         u8"Неожиданный конец файла, ожидалось целое число (ans.txt)"},
    };
}

// check-faults with every call interrupted n times before it goes through.
e2e::Program interruptedCheck(std::size_t n)
{
    return [n](std::vector<std::string> arguments) {
        return faultyCheck(std::move(arguments), {interruptedCalls(n)});
    };
}

class InterruptedCalls : public testing::TestWithParam<CheckCase> {};

TEST_P(InterruptedCalls, EveryVerdictIsUnchangedInBothModes)
{
    for (const std::size_t storm : {std::size_t{1}, std::size_t{2}, std::size_t{50}}) {
        SCOPED_TRACE(std::to_string(storm) + " interruptions before each call");
        e2e::runCase(GetParam(), interruptedCheck(storm));
    }
}

INSTANTIATE_TEST_SUITE_P(Check, InterruptedCalls, testing::ValuesIn(verdictCases()), e2e::caseName<CheckCase>);

}  // namespace
}  // namespace reliability
