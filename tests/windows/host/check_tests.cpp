// check.exe under Wine, as a Windows judge runs it: every verdict in both
// modes, the command line, files of every kind, codes the check never
// gives, and the console's bytes on a pipe, which are the very bytes the
// POSIX build writes there (e2e.hpp, report_text.hpp).
#include "e2e.hpp"
#include "windows_programs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using e2e::CheckCase;
using e2e::kEdge;
using e2e::kPath;
using support::Finished;
using support::shippedCheck;
using support::TempDirectory;
using support::utf8;

const std::vector<std::string> kFiles{"in.txt", "out.txt", "ans.txt"};
const std::vector<std::string> kFilesWithResult{"in.txt", "out.txt", "ans.txt", "res.txt"};

// in.txt, out.txt with output and ans.txt with the one edge.
void writeFiles(const TempDirectory& box, std::string_view output)
{
    box.write("in.txt", "1");
    box.write("out.txt", output);
    box.write("ans.txt", kEdge);
}

// Where the streams fetch their second block.
constexpr std::size_t kBlock = 65536;

std::string padTo(std::string head, std::size_t size)
{
    head.resize(size, ' ');
    return head;
}

std::vector<CheckCase> verdictCases()
{
    return {
        {"accepted", "3 1", kEdge, 0, u8""},
        {"accepted_path", "2 1 3", kPath, 0, u8""},
        {"wrong_cost", "4 2", kEdge, 1, u8"Неверный ответ"},
        {"not_a_cover", "3", kEdge, 1, u8"Не покрывает"},
        {"bad_vertex", "3 0 1", kEdge, 1, u8"Неверный номер вершины 0"},
        {"weights_differ", "3 1 1", kEdge, 1, u8"Не совпадает реальная и выведенная стоимости"},
        {"not_a_number", "3 1 x", kEdge, 2, u8"Вместо \"x\" ожидалось целое число"},
        {"vertex_too_large", "3 40000", kEdge, 2, u8"Слишком большое число (ожидалось Integer)"},
        {"token_too_long", "3 " + std::string(256, '1'), kEdge, 2, u8"Слишком длинная строка во входном файле"},
        {"empty_output", "", kEdge, 2, u8"Неожиданный конец файла, ожидалось целое число"},
        {"missing_output", std::nullopt, kEdge, 2, u8"Отсутствует файл out.txt"},
        {"out_of_order", "2 3 1", kPath, 6, u8"Вершины неупорядочены"},
        {"bad_answer_file", "3 1", "3 2 2 0 1 0 3 x", 5, u8"Вместо \"x\" ожидалось целое число (ans.txt)"},
        {"missing_answer_file", "3 1", std::nullopt, 5, u8"Неожиданный конец файла, ожидалось целое число (ans.txt)"},
        {"contestant_beats_the_jury", "3 1", "4 2 2 0 1 0 3 4", 5, u8"Ответ участника лучше ответа жюри"},
        {"missing_input_goes_unnoticed", "3 1", kEdge, 0, u8"", std::nullopt},

        // The bytes as the file holds them: CR LF is a separator like any
        // other, byte 26 ends the data, and nothing turns either into text.
        {"cr_lf_lines", "3\r\n1\r\n", "3\r\n2\r\n2 0\r\n1 0\r\n3 4\r\n", 0, u8""},
        {"byte_26_ends_the_output", "3 1\x1a garbage", kEdge, 0, u8""},
        {"byte_26_hides_the_list", "3\x1a 1", kEdge, 1, u8"Не покрывает"},
        {"lone_cr_separates", "3\r1", kEdge, 0, u8""},

        // Files of more than one block.
        {"blanks_over_several_blocks", padTo("3", 3 * kBlock + 17) + "1", kEdge, 0, u8""},
        {"token_across_blocks", padTo("3", kBlock - 1) + "1x", kEdge, 2, u8"Вместо \"1x\" ожидалось целое число"},
    };
}

class Verdicts : public testing::TestWithParam<CheckCase> {};

TEST_P(Verdicts, BothModes) { e2e::runCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Check, Verdicts, testing::ValuesIn(verdictCases()), e2e::caseName<CheckCase>);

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

TEST(Files, DirectoryNamedAsAFileCannotBeOpened)
{
    const TempDirectory box;
    writeFiles(box, "3 1");
    std::filesystem::create_directory(box.path("dir"));

    const Finished output = support::run(shippedCheck({"in.txt", "dir", "ans.txt"}), box);
    EXPECT_EQ(output.exitCode, 2);
    EXPECT_EQ(output.console, e2e::consoleReport(2, u8"Отсутствует файл dir"));

    const Finished answer = support::run(shippedCheck({"in.txt", "out.txt", "dir"}), box);
    EXPECT_EQ(answer.exitCode, 5);
    EXPECT_EQ(answer.console, e2e::consoleReport(5, u8"Неожиданный конец файла, ожидалось целое число (dir)"));

    const Finished input = support::run(shippedCheck({"dir", "out.txt", "ans.txt"}), box);
    EXPECT_EQ(input.exitCode, 0);
    EXPECT_EQ(input.console, e2e::consoleReport(0, u8""));
}

TEST(Files, ResultFileThatCannotBeCreatedFailsTheCheck)
{
    const TempDirectory box;
    writeFiles(box, "3 1");
    std::filesystem::create_directory(box.path("dir"));
    // /dev/full opens, and takes no byte: the write itself fails.
    for (const std::string name : {"no/such/dir/res.txt", "no\\such\\res.txt", "dir", "/dev/full"}) {
        const Finished run = support::run(shippedCheck({"in.txt", "out.txt", "ans.txt", name}), box);
        EXPECT_EQ(run.exitCode, 5) << name;
        EXPECT_EQ(run.console, utf8(u8"ОШИБКА Невозможно создать файл с результатом проверки ") + name + " \r\n");
    }
}

TEST(Files, ResultFileReplacesALongerOne)
{
    const TempDirectory box;
    writeFiles(box, "3");
    box.write("res.txt", std::string(5000, 'o'));
    const Finished run = support::run(shippedCheck(kFilesWithResult), box);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(box.read("res.txt"), e2e::resultFileText(1, u8"Не покрывает"));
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

TEST(Finish, OkWithMoreThanSeparatorsLeftIsAFormatError)
{
    const TempDirectory box;
    box.write("out.txt", " \r\n 1");
    const Finished console = support::run(e2e::finishProbe({"0", "", "out.txt"}), box);
    EXPECT_EQ(console.exitCode, 2);
    EXPECT_EQ(console.console, e2e::consoleReport(2, u8"Лишняя информация в выходном файле"));

    const Finished file = support::run(e2e::finishProbe({"0", "", "out.txt", "res.txt"}), box);
    EXPECT_EQ(file.exitCode, 0);
    EXPECT_EQ(box.read("res.txt"), e2e::resultFileText(2, u8"Лишняя информация в выходном файле"));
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

TEST(Console, LongCommentIsCut)
{
    const TempDirectory box;
    writeFiles(box, "3 1 " + std::string(250, 'x'));
    // "Вместо \"" is 8 bytes: the comment keeps 247 of the 250 x, the
    // console line, a blank and the comment, 246.
    const Finished run = support::run(shippedCheck(kFiles), box);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.console, utf8(u8"PE Неверный формат вывода Вместо \"") + std::string(246, 'x'));
}

}  // namespace
