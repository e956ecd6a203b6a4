// The console as a terminal shows it: colour codes before each coloured
// write and a BEL for the failure tone, only when standard error is a
// terminal; on a pipe, plain UTF-8 with not one escape byte. Control bytes
// of a contestant's token show as screen glyphs, never raw.
#include "e2e.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using e2e::kEdge;
using e2e::kPath;
using support::Console;
using support::Finished;
using support::Launch;
using support::TempDirectory;
using support::utf8;

// ESC, NUL, 0x01, BEL, DEL and 0x9B (a CSI byte to some terminals) between
// letters.
const std::string kControlToken("a\x1b\0\x01\x07\x7f\x9bz", 8);

constexpr std::string_view kGrey = "\x1b[39m";
constexpr std::string_view kRed = "\x1b[91m";
constexpr std::string_view kGreen = "\x1b[92m";
constexpr std::string_view kYellow = "\x1b[93m";
constexpr std::string_view kCyan = "\x1b[96m";
constexpr std::string_view kBell = "\a";

struct TerminalCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> args;
    std::string terminal;  // the exact bytes on a terminal
    bool probe = false;    // run finish_probe instead of check

    friend void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }
};

std::string join(std::initializer_list<std::string_view> parts)
{
    std::string s;
    for (const std::string_view p : parts)
        s += p;
    return s;
}

const std::vector<std::string> kFiles{"in.txt", "out.txt", "ans.txt"};

std::vector<TerminalCase> terminalCases()
{
    const std::string failed = join({kRed, utf8(u8"ОШИБКА"), kBell, kGrey});
    return {
        {"ok", {{"out.txt", "3 1"}, {"ans.txt", kEdge}}, kFiles, join({kGreen, "ok", kGrey, "  \r\n"})},
        {"wrong_answer",
         {{"out.txt", "3"}, {"ans.txt", kEdge}},
         kFiles,
         join({kRed, utf8(u8"WA Неверный ответ"), kGrey, utf8(u8" Не покрывает \r\n")})},
        {"wrong_format",
         {{"out.txt", "3 x"}, {"ans.txt", kEdge}},
         kFiles,
         join({kRed, utf8(u8"PE Неверный формат вывода"), kGrey, utf8(u8" Вместо \"x\" ожидалось целое число \r\n")})},
        {"partial",
         {{"out.txt", "2 3 1"}, {"ans.txt", kPath}},
         kFiles,
         join({kYellow, utf8(u8"PC Частично верный ответ"), kGrey, utf8(u8" Вершины неупорядочены \r\n")})},
        {"check_failed",
         {{"out.txt", "3 1"}},
         kFiles,
         failed + utf8(u8" Неожиданный конец файла, ожидалось целое число (ans.txt) \r\n")},
        {"result_file_mode_is_silent", {{"out.txt", "3 1"}, {"ans.txt", kEdge}}, {"in.txt", "out.txt", "ans.txt", "res.txt"}, ""},
        {"result_file_cannot_be_created",
         {{"out.txt", "3 1"}, {"ans.txt", kEdge}},
         {"in.txt", "out.txt", "ans.txt", "no/res.txt"},
         failed + utf8(u8" Невозможно создать файл с результатом проверки no/res.txt \r\n")},
        {"usage", {}, {}, failed + utf8(u8" Тестирующая программа должна вызываться со следующими параметрами:\r\n") +
                              support::checkProgram() + " <input file> <output file> <answer file> [<result file>] \r\n"},
        {"control_bytes_as_glyphs",
         {{"out.txt", "3 1 " + kControlToken}, {"ans.txt", kEdge}},
         kFiles,
         join({kRed, utf8(u8"PE Неверный формат вывода"), kGrey,
               utf8(u8" Вместо \"a← ☺•⌂Ыz\" ожидалось целое число \r\n")})},
        {"extra_output_after_ok",
         {{"out.txt", "3 1 more"}},
         {"0", "", "out.txt"},
         join({kCyan, utf8(u8"PE Неверный формат вывода"), kGrey, utf8(u8" Лишняя информация в выходном файле \r\n")}),
         true},
        {"invalid_code", {}, {"4", "any", "-"}, failed + utf8(u8" Неверный код результата проверки \r\n"), true},
        {"points", {}, {"9", "", "-"}, join({kYellow, utf8(u8"PC3 Частично верный ответ"), kGrey, "  \r\n"}), true},
    };
}

// The terminal's bytes less the colour codes and the tone.
std::string withoutTerminalCodes(std::string text)
{
    for (const std::string_view code : {kGrey, kRed, kGreen, kYellow, kCyan, kBell})
        for (std::size_t at = text.find(code); at != std::string::npos; at = text.find(code))
            text.erase(at, code.size());
    return text;
}

class TerminalConsole : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalConsole, ColoursAndToneOnlyOnATerminal)
{
    const TerminalCase& c = GetParam();
    const TempDirectory box;
    box.write("in.txt", "1");
    for (const auto& [name, bytes] : c.files)
        box.write(name, bytes);
    const Launch launch = c.probe ? e2e::finishProbe(c.args) : support::shippedCheck(c.args);

    const Finished terminal = support::run(launch.on(Console::Terminal), box);
    EXPECT_EQ(terminal.console, c.terminal);

    const Finished pipe = support::run(launch, box);
    EXPECT_EQ(pipe.console.find('\x1b'), std::string::npos) << "an escape byte on a pipe";
    EXPECT_EQ(pipe.console.find('\a'), std::string::npos) << "a BEL on a pipe";
    EXPECT_EQ(pipe.console, withoutTerminalCodes(c.terminal));
    EXPECT_EQ(pipe.exitCode, terminal.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Check, TerminalConsole, testing::ValuesIn(terminalCases()),
                         e2e::caseName<TerminalCase>);

TEST(ControlBytes, ResultFileKeepsTheRawBytes)
{
    const TempDirectory box;
    box.write("in.txt", "1");
    box.write("out.txt", "3 1 " + kControlToken);
    box.write("ans.txt", kEdge);
    const Finished run =
        support::run(support::shippedCheck({"in.txt", "out.txt", "ans.txt", "res.txt"}).on(Console::Terminal), box);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(box.read("res.txt"), ".Result Number = 2\r\n.Result Description = " +
                                       support::toCp866(u8"PE Неверный формат вывода") +
                                       "\r\n.Check Comments = " + support::toCp866(u8"Вместо \"") + kControlToken +
                                       support::toCp866(u8"\" ожидалось целое число") + "\r\n");
}

}  // namespace
