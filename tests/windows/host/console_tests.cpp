// The report on a real console. Wine gives a program a console when its
// standard error is a terminal, so check.exe, started by spawn.exe on the
// runner's terminal, finds one. spawn sets the console to white on blue
// before the run and reads its cells back after it (spawn.cpp): the verdict
// must stand in its palette colour on that same blue, the rest of the line
// in light grey on blue, every character as its screen glyph, and the
// console must be white on blue again once the check has exited. A failed
// check sounds its tone, which Wine's console passes on to the terminal as
// a BEL.
#include "e2e.hpp"
#include "windows_programs.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using e2e::kEdge;
using e2e::kPath;
using support::Console;
using support::Finished;
using support::TempDirectory;

constexpr std::uint16_t kWhiteOnBlue = 0x1F;
constexpr std::uint16_t kGreyOnBlue = 0x17;
constexpr std::uint16_t kLightGreenOnBlue = 0x1A;
constexpr std::uint16_t kLightCyanOnBlue = 0x1B;
constexpr std::uint16_t kLightRedOnBlue = 0x1C;
constexpr std::uint16_t kYellowOnBlue = 0x1E;

struct ConsoleCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string program;
    std::string commandLine;
    std::u16string description;
    std::uint16_t colour;
    std::u16string rest;  // in light grey, up to the line end
    int exitCode;
    bool tone = false;

    friend void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<ConsoleCase> consoleCases()
{
    const std::string check = "check in.txt out.txt ans.txt";
    return {
        {"ok", {{"out.txt", "3 1"}, {"ans.txt", kEdge}}, "check", check, u"ok", kLightGreenOnBlue, u"  ", 0},
        {"wrong_answer", {{"out.txt", "3"}, {"ans.txt", kEdge}}, "check", check, u"WA Неверный ответ",
         kLightRedOnBlue, u" Не покрывает ", 1},
        {"partial", {{"out.txt", "2 3 1"}, {"ans.txt", kPath}}, "check", check, u"PC Частично верный ответ",
         kYellowOnBlue, u" Вершины неупорядочены ", 6},
        {"check_failed", {{"out.txt", "3 1"}}, "check", check, u"ОШИБКА", kLightRedOnBlue,
         u" Неожиданный конец файла, ожидалось целое число (ans.txt) ", 5, true},
        {"glyphs", {{"out.txt", "3 1 a\x1b\x01\x7f\x9bz"}, {"ans.txt", kEdge}}, "check", check,
         u"PE Неверный формат вывода", kLightRedOnBlue, u" Вместо \"a←☺⌂Ыz\" ожидалось целое число ", 2},
        {"extra_output", {{"out.txt", "3 1 more"}}, "finish_probe", "finish_probe 0 \"\" out.txt",
         u"PE Неверный формат вывода", kLightCyanOnBlue, u" Лишняя информация в выходном файле ", 2},
    };
}

struct Cell {
    std::uint16_t attribute;
    char16_t unit;

    friend bool operator==(const Cell&, const Cell&) = default;
    friend void PrintTo(const Cell& c, std::ostream* os)
    {
        *os << std::hex << c.attribute << ":" << static_cast<unsigned>(c.unit);
    }
};

// What spawn read back: the attribute the console was left with and the
// cells of the report's row.
struct ConsoleReport {
    std::uint16_t attribute = 0;
    std::vector<Cell> cells;
};

ConsoleReport parseReport(const std::string& text)
{
    std::istringstream in(text);
    std::string word;
    ConsoleReport report;
    unsigned value = 0;
    in >> word >> std::hex >> value;
    report.attribute = static_cast<std::uint16_t>(value);
    for (unsigned attribute = 0, unit = 0; in >> attribute >> unit;)
        report.cells.push_back({static_cast<std::uint16_t>(attribute), static_cast<char16_t>(unit)});
    return report;
}

std::vector<Cell> expectedCells(const ConsoleCase& c)
{
    std::vector<Cell> cells;
    for (const char16_t unit : c.description)
        cells.push_back({c.colour, unit});
    for (const char16_t unit : c.rest)
        cells.push_back({kGreyOnBlue, unit});
    return cells;
}

class WineConsole : public testing::TestWithParam<ConsoleCase> {};

TEST_P(WineConsole, ColoursOnTheOriginalBackgroundThenRestored)
{
    const ConsoleCase& c = GetParam();
    const TempDirectory box;
    box.write("in.txt", "1");
    for (const auto& [name, bytes] : c.files)
        box.write(name, bytes);
    const Finished run = support::run(
        windows_e2e::spawned(c.program, c.commandLine, {"--console", "1F", "cells.txt"}).on(Console::Terminal), box);
    ASSERT_NE(run.exitCode, 124) << "standard error is no console";
    EXPECT_EQ(run.exitCode, c.exitCode);

    const std::optional<std::string> text = box.read("cells.txt");
    ASSERT_TRUE(text.has_value());
    const ConsoleReport report = parseReport(*text);
    EXPECT_EQ(report.attribute, kWhiteOnBlue) << "the original attribute is restored";
    const std::vector<Cell> expected = expectedCells(c);
    ASSERT_GE(report.cells.size(), expected.size());
    EXPECT_EQ(std::vector<Cell>(report.cells.begin(), report.cells.begin() + static_cast<long>(expected.size())),
              expected);
    EXPECT_EQ(run.console.find('\a') != std::string::npos, c.tone);
}

INSTANTIATE_TEST_SUITE_P(Check, WineConsole, testing::ValuesIn(consoleCases()), e2e::caseName<ConsoleCase>);

}  // namespace
