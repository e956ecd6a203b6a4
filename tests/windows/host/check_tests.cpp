// check.exe under Wine, as a Windows judge runs it: the tests both runners
// share (check_shared_tests.hpp: every verdict table in both modes, files,
// cuts), and what is the Windows build's own: the command line as Wine
// gives it, backslashed names, files held by others, codes the check never
// gives, and the console's bytes on a pipe, which are the very bytes the
// POSIX build writes there (e2e.hpp, report_text.hpp).
#include "check_shared_tests.hpp"
#include "e2e.hpp"
#include "windows_programs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using shared_check_tests::kFiles;
using shared_check_tests::kFilesWithResult;
using shared_check_tests::writeFiles;
using support::Finished;
using support::shippedCheck;
using support::TempDirectory;
using support::utf8;

// ---- The command line ----------------------------------------------------

std::string usageReport(std::string_view programName)
{
    return utf8(u8"ОШИБКА Тестирующая программа должна вызываться со следующими параметрами:\r\n") +
           std::string(programName) + " <input file> <output file> <answer file> [<result file>] \r\n";
}

// Wine gives argument 0 as the program's full name, Z:\...\check.exe.
TEST(CommandLine, WrongArgumentCountShowsUsageAndTouchesNoFile)
{
    const TempDirectory box;
    writeFiles(box, "3 1");
    const std::vector<std::vector<std::string>> argumentLists = {
        {},
        {"in.txt", "out.txt"},
        {"in.txt", "out.txt", "ans.txt", "res.txt", "more.txt"},
    };
    for (const auto& arguments : argumentLists) {
        const Finished run = support::run(shippedCheck(arguments), box);
        EXPECT_EQ(run.exitCode, 5) << arguments.size() << " arguments";
        EXPECT_EQ(run.console, usageReport("check.exe")) << arguments.size() << " arguments";
        EXPECT_FALSE(box.exists("res.txt"));
    }
}

// ---- Files of every kind -------------------------------------------------


TEST(Files, ResultFileInAMissingFolderOfBackslashesFailsTheCheck)
{
    const TempDirectory box;
    writeFiles(box, "3 1");
    std::filesystem::create_directory(box.path("dir"));
    // Backslashes divide a Windows name too.
    for (const std::string name : {"no\\such\\res.txt"}) {
        const Finished run = support::run(shippedCheck({"in.txt", "out.txt", "ans.txt", name}), box);
        EXPECT_EQ(run.exitCode, 5) << name;
        EXPECT_EQ(run.console, utf8(u8"ОШИБКА Невозможно создать файл с результатом проверки ") + name + " \r\n");
    }
}


// Data files without write permission, which Windows shows as read-only.
TEST(Files, ReadOnlyDataFilesOpenNormally)
{
    const TempDirectory box;
    writeFiles(box, "3 1");
    for (const std::string& name : kFiles)
        std::filesystem::permissions(box.path(name), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
    const Finished run = support::run(shippedCheck(kFilesWithResult), box);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(box.read("res.txt"), e2e::resultFileText(0, u8""));
}

// A data file that another program holds open: for reading only, letting
// no one write, or for writing, as a judge that has not closed the
// contestant's output yet. An open that asked for write access, or kept
// the file to itself, would fail. Unlike file permissions, Wine enforces
// this sharing even for root.
TEST(Files, DataFilesHeldByAnotherProgramOpenNormally)
{
    const TempDirectory box;
    writeFiles(box, "3");
    const std::string commandLine = "check.exe in.txt out.txt ans.txt res.txt";
    for (const std::string hold : {"--hold-read", "--hold-write"}) {
        for (const std::string& held : kFiles) {
            box.write("res.txt", e2e::kStaleResult);
            const Finished run = support::run(windows_e2e::spawned("check", commandLine, {hold, held}), box);
            EXPECT_EQ(run.exitCode, 0) << hold << " " << held;
            EXPECT_EQ(run.console, "") << hold << " " << held;
            EXPECT_EQ(box.read("res.txt"), e2e::resultFileText(1, u8"Не покрывает")) << hold << " " << held;
        }
    }
}

TEST(Files, ResultFileHeldByAReaderIsNotReplaced)
{
    const TempDirectory box;
    writeFiles(box, "3 1");
    box.write("res.txt", e2e::kStaleResult);
    const Finished run =
        support::run(windows_e2e::spawned("check", "check.exe in.txt out.txt ans.txt res.txt", {"--hold-read", "res.txt"}),
                     box);
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_EQ(run.console, utf8(u8"ОШИБКА Невозможно создать файл с результатом проверки res.txt \r\n"));
    EXPECT_EQ(box.read("res.txt"), std::string(e2e::kStaleResult));
}

// ---- Codes the check never gives, through the finish probe --------------

TEST(Finish, OtherCodesInBothModes)
{
    const TempDirectory box;
    for (const int code : {3, 4, 7, 9, 127, -1, -128}) {
        const bool invalid = code == 3 || code == 4;
        const std::u8string comment = invalid ? u8"Неверный код результата проверки" : u8"comment";
        const int shown = invalid ? 5 : code;

        const Finished console = support::run(e2e::finishProbe({std::to_string(code), "comment", "-"}), box);
        EXPECT_EQ(console.exitCode, invalid ? 5 : static_cast<int>(static_cast<std::uint8_t>(code))) << code;
        EXPECT_EQ(console.console, e2e::consoleReport(shown, comment)) << code;

        box.write("res.txt", e2e::kStaleResult);
        const Finished file =
            support::run(e2e::finishProbe({std::to_string(code), "comment", "-", "res.txt"}), box);
        EXPECT_EQ(file.exitCode, invalid ? 5 : 0) << code;
        EXPECT_EQ(file.console, invalid ? e2e::consoleReport(5, comment) : "") << code;
        EXPECT_EQ(box.read("res.txt"), invalid ? std::string(e2e::kStaleResult) : e2e::resultFileText(code, comment))
            << code;
    }
}


// ---- The console on a pipe -----------------------------------------------

// ESC, NUL, 0x01, BEL, DEL and 0x9B between letters.
const std::string kControlToken("a\x1b\0\x01\x07\x7f\x9bz", 8);

TEST(Console, ControlBytesShowAsGlyphsOnAPipe)
{
    const TempDirectory box;
    writeFiles(box, "3 1 " + kControlToken);
    const Finished run = support::run(shippedCheck(kFiles), box);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.console, utf8(u8"PE Неверный формат вывода Вместо \"a← ☺•⌂Ыz\" ожидалось целое число \r\n"));
}


}  // namespace
