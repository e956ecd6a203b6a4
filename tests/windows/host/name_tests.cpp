// File names as a Windows judge passes them to check.exe: longer than
// MAX_PATH, outside ASCII (opened by their UTF-16 names, quoted in code
// page 866 with '?' for what the code page lacks), with blanks and
// backslashes, and whole command lines given exactly, argument 0 included.
#include "e2e.hpp"
#include "windows_programs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::kEdge;
using support::Finished;
using support::shippedCheck;
using support::TempDirectory;
using support::toCp866;
using support::utf8;

// The result file of a wrong format verdict with the comment's bytes as
// given (code page 866).
std::string wrongFormatResult(std::string_view comment)
{
    return ".Result Number = 2\r\n.Result Description = " + toCp866(u8"PE Неверный формат вывода") +
           "\r\n.Check Comments = " + std::string(comment) + "\r\n";
}

// ---- Long names ----------------------------------------------------------

// Three directories of 100 characters: every name in them is longer than
// MAX_PATH, so the check must open them by their extended-length form.
std::string longDirectory(std::string_view separator)
{
    return std::string(100, 'a') + std::string(separator) + std::string(100, 'b') + std::string(separator) +
           std::string(100, 'c');
}

TEST(LongNames, OpenInFullAndAreCutInMessages)
{
    for (const std::string_view separator : {"/", "\\"}) {
        const TempDirectory box;
        const std::string onDisk = longDirectory("/");
        box.write(onDisk + "/in.txt", "1");
        box.write(onDisk + "/out.txt", "3");
        box.write(onDisk + "/ans.txt", kEdge);
        const std::string dir = longDirectory(separator);
        const std::string sep(separator);

        const Finished run = support::run(
            shippedCheck({dir + sep + "in.txt", dir + sep + "out.txt", dir + sep + "ans.txt", dir + sep + "res.txt"}),
            box);
        EXPECT_EQ(run.exitCode, 0) << separator;
        EXPECT_EQ(run.console, "") << separator;
        EXPECT_EQ(box.read(onDisk + "/res.txt"), e2e::resultFileText(1, u8"Не покрывает")) << separator;

        const std::string missing = dir + sep + "missing.txt";
        const Finished absent = support::run(
            shippedCheck({dir + sep + "in.txt", missing, dir + sep + "ans.txt", dir + sep + "res.txt"}), box);
        EXPECT_EQ(absent.exitCode, 0) << separator;
        // "Отсутствует файл " is 17 bytes of code page 866.
        EXPECT_EQ(box.read(onDisk + "/res.txt"),
                  wrongFormatResult(toCp866(u8"Отсутствует файл ") + missing.substr(0, 238)))
            << separator;
    }
}

TEST(LongNames, AbsoluteNames)
{
    const TempDirectory box;
    const std::string dir = longDirectory("/");
    const std::string in = box.write(dir + "/in.txt", "1");
    const std::string out = box.write(dir + "/out.txt", "3 1");
    const std::string ans = box.write(dir + "/ans.txt", kEdge);
    const Finished run = support::run(shippedCheck({in, out, ans, box.path(dir + "/res.txt")}), box);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(box.read(dir + "/res.txt"), e2e::resultFileText(0, u8""));
}

// ---- Names outside ASCII -------------------------------------------------

TEST(Names, CyrillicNamesOpenAndAreQuotedInCodePage866)
{
    const TempDirectory box;
    box.write("вход.txt", "1");
    box.write("вывод.txt", "3 1");
    box.write("ответ.txt", kEdge);
    const Finished accepted =
        support::run(shippedCheck({"вход.txt", "вывод.txt", "ответ.txt", "результат.txt"}), box);
    EXPECT_EQ(accepted.exitCode, 0);
    EXPECT_EQ(accepted.console, "");
    EXPECT_EQ(box.read("результат.txt"), e2e::resultFileText(0, u8""));

    const Finished missing = support::run(shippedCheck({"вход.txt", "нет.txt", "ответ.txt", "результат.txt"}), box);
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_EQ(box.read("результат.txt"), e2e::resultFileText(2, u8"Отсутствует файл нет.txt"));

    // On the console the 866 name shows as UTF-8 again.
    const Finished noAnswer = support::run(shippedCheck({"вход.txt", "вывод.txt", "Ёлка.txt"}), box);
    EXPECT_EQ(noAnswer.exitCode, 5);
    EXPECT_EQ(noAnswer.console,
              e2e::consoleReport(5, u8"Неожиданный конец файла, ожидалось целое число (Ёлка.txt)"));
}

struct ForeignName {
    std::string name;
    std::string cp866;  // as messages quote it
};

// Characters that code page 866 lacks are each one '?', never a look-alike.
TEST(Names, CharactersCodePage866LacksShowAsQuestionMarks)
{
    const std::vector<ForeignName> names = {
        {utf8(u8"λ.txt"), "?.txt"},
        {utf8(u8"中文.txt"), "??.txt"},
        {utf8(u8"café.txt"), "caf?.txt"},
        {utf8(u8"Ünïcödé.txt"), "?n?c?d?.txt"},
        {utf8(u8"№ё.txt"), "\xFC\xF1.txt"},
    };
    const TempDirectory box;
    box.write("in.txt", "1");
    box.write("ans.txt", kEdge);
    for (const ForeignName& n : names) {
        const Finished run = support::run(shippedCheck({"in.txt", n.name, "ans.txt", "res.txt"}), box);
        EXPECT_EQ(run.exitCode, 0) << n.name;
        EXPECT_EQ(box.read("res.txt"), wrongFormatResult(toCp866(u8"Отсутствует файл ") + n.cp866)) << n.name;
    }
}

// Whatever the name, the file is opened by its own UTF-16 name.
TEST(Names, AnyNameOpens)
{
    const TempDirectory box;
    box.write("in.txt", "1");
    box.write("ans.txt", kEdge);
    for (const std::string& name :
         std::vector<std::string>{utf8(u8"中文.txt"), utf8(u8"😀 smile.txt"), utf8(u8"ü.txt"), "my output.txt"}) {
        box.write(name, "3 1");
        const Finished run = support::run(shippedCheck({"in.txt", name, "ans.txt", name + ".res"}), box);
        EXPECT_EQ(run.exitCode, 0) << name;
        EXPECT_EQ(box.read(name + ".res"), e2e::resultFileText(0, u8"")) << name;
    }
}

// ---- Exact command lines -------------------------------------------------

struct CommandLineCase {
    std::string commandLine;
    std::string programName;  // as the usage shows it
};

TEST(CommandLine, ProgramNameIsWhatFollowsTheLastBackslash)
{
    const std::vector<CommandLineCase> cases = {
        {"C:\\JUDGE\\CHECK.EXE", "CHECK.EXE"},
        {"\"C:\\Program Files\\Judge\\check.exe\" in.txt", "check.exe"},
        {"check in.txt out.txt", "check"},
        {"D:\\TOOLS\\ a b c d e", ""},
    };
    const TempDirectory box;
    for (const CommandLineCase& c : cases) {
        const Finished run = support::run(windows_e2e::spawned("check", c.commandLine), box);
        EXPECT_EQ(run.exitCode, 5) << c.commandLine;
        EXPECT_EQ(run.console,
                  utf8(u8"ОШИБКА Тестирующая программа должна вызываться со следующими параметрами:\r\n") +
                      c.programName + " <input file> <output file> <answer file> [<result file>] \r\n")
            << c.commandLine;
    }
}

TEST(CommandLine, QuotedNamesWithBlanks)
{
    const TempDirectory box;
    box.write("my in.txt", "1");
    box.write("my out.txt", "3 1");
    box.write("my ans.txt", kEdge);
    const Finished run = support::run(
        windows_e2e::spawned("check",
                             "\"C:\\Program Files\\check.exe\" \"my in.txt\" \"my out.txt\" \"my ans.txt\" "
                             "\"my res.txt\""),
        box);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(box.read("my res.txt"), e2e::resultFileText(0, u8""));
}

}  // namespace
