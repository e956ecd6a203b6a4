// The checking library as the judging system meets it through build/check:
// the command line, the three files and their roles, the end of data,
// tokens and numbers, the result file, the exit codes and the 255-byte cuts.
#include "e2e.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sched.h>

namespace {

using e2e::CheckCase;
using support::Finished;
using support::shippedCheck;
using support::TempDirectory;
using support::utf8;

// Two vertices joined by one edge listed from both sides, weights 3 and 4,
// optimum 3: "3 1" is accepted.
const std::string kAnswer = "3\r\n2\r\n2 0\r\n1 0\r\n3 4\r\n";

const std::vector<std::string> kFiles{"in.txt", "out.txt", "ans.txt"};
const std::vector<std::string> kFilesWithResult{"in.txt", "out.txt", "ans.txt", "res.txt"};

// in.txt, out.txt with output and ans.txt with answer.
void writeFiles(const TempDirectory& box, std::string_view output, std::string_view answer = kAnswer)
{
    box.write("in.txt", "1");
    box.write("out.txt", output);
    box.write("ans.txt", answer);
}

// head, then blanks up to offset bytes in all.
std::string padTo(std::string head, std::size_t offset)
{
    head.resize(offset, ' ');
    return head;
}

// Where the streams fetch their second block.
constexpr std::size_t kBlock = 65536;

std::vector<CheckCase> streamCases()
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
        {"decimal_point_in_answer", "3 1", e2e::kEdge + ".0", 5,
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
        {"answer_token_across_blocks", "3 1", padTo("", kBlock - 1) + "0" + e2e::kEdge, 0, u8""},
    };
}

class Streams : public testing::TestWithParam<CheckCase> {};

TEST_P(Streams, VerdictInBothModes) { e2e::runCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Check, Streams, testing::ValuesIn(streamCases()), e2e::caseName<CheckCase>);

// ---- The command line ----------------------------------------------------

const std::string kUsageArguments = " <input file> <output file> <answer file> [<result file>]";

std::string usageReport(const std::string& programName)
{
    return utf8(u8"ОШИБКА Тестирующая программа должна вызываться со следующими параметрами:\r\n") +
           programName + kUsageArguments + " \r\n";
}

TEST(CommandLine, WrongArgumentCountShowsUsageAndTouchesNoFile)
{
    const TempDirectory box;
    writeFiles(box, "3 1");
    const std::vector<std::vector<std::string>> argumentLists = {
        {},
        {"in.txt"},
        {"in.txt", "out.txt"},
        {"in.txt", "out.txt", "ans.txt", "res.txt", "more.txt"},
        {"in.txt", "out.txt", "ans.txt", "res.txt", "more.txt", "x"},
    };
    for (const auto& args : argumentLists) {
        const Finished run = support::run(shippedCheck(args).withArgv0("check"), box);
        EXPECT_EQ(run.exitCode, 5) << args.size() << " arguments";
        EXPECT_EQ(run.console, usageReport("check")) << args.size() << " arguments";
        EXPECT_FALSE(box.exists("res.txt"));
    }
}

TEST(CommandLine, ProgramNameIsWhatFollowsTheLastBackslash)
{
    const TempDirectory box;
    const std::vector<std::pair<std::string, std::string>> names = {
        {"C:\\JUDGE\\CHECK.EXE", "CHECK.EXE"},
        {"CHECK.EXE", "CHECK.EXE"},
        {"/opt/judge/check", "/opt/judge/check"},  // only backslashes divide
        {"D:\\TOOLS\\", ""},
    };
    for (const auto& [argv0, shown] : names) {
        const Finished run = support::run(shippedCheck({"a", "b"}).withArgv0(argv0), box);
        EXPECT_EQ(run.exitCode, 5) << argv0;
        EXPECT_EQ(run.console, usageReport(shown)) << argv0;
    }
}

TEST(CommandLine, LongProgramNameCutsTheUsage)
{
    const TempDirectory box;
    const std::string name(150, 'P');
    const Finished run = support::run(shippedCheck({}).withArgv0("C:\\" + name), box);
    EXPECT_EQ(run.exitCode, 5);
    // The comment is cut at 255 bytes; the console line, a blank and that
    // comment, again at 255: no blank and no line end are left at the end.
    EXPECT_EQ(run.console,
              utf8(u8"ОШИБКА Тестирующая программа должна вызываться со следующими параметрами:\r\n") +
                  name + kUsageArguments.substr(0, 36));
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
    for (const std::string name : {"no/such/dir/res.txt", "dir"}) {
        const Finished run = support::run(shippedCheck({"in.txt", "out.txt", "ans.txt", name}), box);
        EXPECT_EQ(run.exitCode, 5) << name;
        EXPECT_EQ(run.console,
                  utf8(u8"ОШИБКА Невозможно создать файл с результатом проверки ") + name + " \r\n");
    }
}

TEST(Files, ResultFileReplacesAnOldOne)
{
    const TempDirectory box;
    writeFiles(box, "3");
    box.write("res.txt", std::string(5000, 'o'));
    const Finished run = support::run(shippedCheck(kFilesWithResult), box);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(box.read("res.txt"), e2e::resultFileText(1, u8"Не покрывает"));
}

// Names longer than 255 bytes are opened in full; only the messages that
// quote them are cut.
TEST(Files, LongNamesOpenInFullAndAreCutInMessages)
{
    const TempDirectory box;
    const std::string dir = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c');
    box.write(dir + "/in.txt", "1");
    box.write(dir + "/out.txt", "3");
    box.write(dir + "/ans.txt", kAnswer);
    const std::string res = dir + "/res.txt";

    const Finished run =
        support::run(shippedCheck({dir + "/in.txt", dir + "/out.txt", dir + "/ans.txt", res}), box);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(box.read(res), e2e::resultFileText(1, u8"Не покрывает"));

    const std::string missing = dir + "/missing.txt";
    const Finished absent = support::run(shippedCheck({dir + "/in.txt", missing, dir + "/ans.txt", res}), box);
    EXPECT_EQ(absent.exitCode, 0);
    // "Отсутствует файл " is 17 bytes of code page 866.
    EXPECT_EQ(box.read(res), ".Result Number = 2\r\n.Result Description = " +
                                 support::toCp866(u8"PE Неверный формат вывода") + "\r\n.Check Comments = " +
                                 support::toCp866(u8"Отсутствует файл ") + missing.substr(0, 238) + "\r\n");
}

// ---- Long comments -------------------------------------------------------

TEST(Cuts, LongBadTokenInTheOutput)
{
    const TempDirectory box;
    writeFiles(box, "3 1 " + std::string(250, 'x'));
    // "Вместо \"" is 8 bytes: the comment keeps 247 of the 250 x.
    const Finished console = support::run(shippedCheck(kFiles), box);
    EXPECT_EQ(console.exitCode, 2);
    EXPECT_EQ(console.console, utf8(u8"PE Неверный формат вывода Вместо \"") + std::string(246, 'x'));

    const Finished file = support::run(shippedCheck(kFilesWithResult), box);
    EXPECT_EQ(file.exitCode, 0);
    EXPECT_EQ(box.read("res.txt"), ".Result Number = 2\r\n.Result Description = " +
                                       support::toCp866(u8"PE Неверный формат вывода") +
                                       "\r\n.Check Comments = " + support::toCp866(u8"Вместо \"") +
                                       std::string(247, 'x') + "\r\n");
}

TEST(Cuts, FileNameAppendedToALongMessage)
{
    const TempDirectory box;
    writeFiles(box, "3 1", std::string(220, 'y') + " 2 2 0 1 0 3 4");
    // The message is 251 bytes; of " (ans.txt)" only " (an" fits, and of
    // that the console line keeps " (a".
    const Finished run = support::run(shippedCheck(kFilesWithResult), box);
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_EQ(run.console, utf8(u8"ОШИБКА Вместо \"") + std::string(220, 'y') +
                               utf8(u8"\" ожидалось целое число (a"));
    EXPECT_FALSE(box.exists("res.txt"));
}

// ---- A read-only file ----------------------------------------------------

// Child side: a private mount namespace with a read-only tmpfs on ro/
// holding the three data files. Root could write to a file of any mode, so
// only a read-only mount shows that the check asks for no write access.
constexpr int kNoNamespace = 77;

bool writeFixture(const char* path, std::string_view bytes)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0444);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && ok;
}

int mountReadOnlyFixtures(std::string_view output)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", "ro", "tmpfs", 0, "size=1m") != 0)
        return kNoNamespace;
    if (!writeFixture("ro/in.txt", "1") || !writeFixture("ro/out.txt", output) ||
        !writeFixture("ro/ans.txt", kAnswer))
        return 90;
    if (::mount("tmpfs", "ro", "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return 91;
    // The mount must refuse writing even to root.
    const int fd = ::open("ro/out.txt", O_RDWR);
    if (fd >= 0 || errno != EROFS)
        return 92;
    return 0;
}

TEST(Files, ReadOnlyFilesOpenNormally)
{
    const TempDirectory box;
    std::filesystem::create_directory(box.path("ro"));
    const std::vector<std::string> files{"ro/in.txt", "ro/out.txt", "ro/ans.txt"};

    const Finished accepted =
        support::run(shippedCheck({"ro/in.txt", "ro/out.txt", "ro/ans.txt", "res.txt"}).before([] {
            return mountReadOnlyFixtures("3 1");
        }), box);
    if (accepted.exitCode == kNoNamespace)
        GTEST_SKIP() << "mount namespaces are not permitted here";
    EXPECT_EQ(accepted.exitCode, 0);
    EXPECT_EQ(accepted.console, "");
    EXPECT_EQ(box.read("res.txt"), e2e::resultFileText(0, u8""));

    const Finished wrong =
        support::run(shippedCheck(files).before([] { return mountReadOnlyFixtures("3 2"); }), box);
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.console, e2e::consoleReport(1, u8"Не совпадает реальная и выведенная стоимости"));
}

}  // namespace

// ---- finish() with codes the check never gives -----------------------------

namespace probe {

int consoleExitCode(int code)
{
    return code >= 3 && code <= 5 ? 5 : static_cast<int>(static_cast<std::uint8_t>(code));
}

std::u8string commentOf(int code, std::u8string_view given)
{
    return code == 3 || code == 4 ? u8"Неверный код результата проверки" : std::u8string(given);
}

}  // namespace probe

TEST(Finish, EveryCodeOnTheConsole)
{
    const TempDirectory box;
    const std::u8string_view comment = u8"Комментарий";
    for (int code = -128; code <= 127; ++code) {
        const Finished run =
            support::run(e2e::finishProbe({std::to_string(code), support::toCp866(comment), "-"}), box);
        const int shown = code == 3 || code == 4 ? 5 : code;
        EXPECT_EQ(run.exitCode, probe::consoleExitCode(code)) << "code " << code;
        EXPECT_EQ(run.console, e2e::consoleReport(shown, probe::commentOf(code, comment))) << "code " << code;
    }
}

TEST(Finish, EveryCodeInTheResultFile)
{
    const TempDirectory box;
    const std::u8string_view comment = u8"Комментарий";
    for (int code = -128; code <= 127; ++code) {
        box.write("res.txt", e2e::kStaleResult);
        const Finished run = support::run(
            e2e::finishProbe({std::to_string(code), support::toCp866(comment), "-", "res.txt"}), box);
        if (code >= 3 && code <= 5) {
            // The failure path reports on the console and writes no file.
            EXPECT_EQ(run.exitCode, 5) << "code " << code;
            EXPECT_EQ(run.console, e2e::consoleReport(5, probe::commentOf(code, comment))) << "code " << code;
            EXPECT_EQ(box.read("res.txt"), std::string(e2e::kStaleResult)) << "code " << code;
        } else {
            EXPECT_EQ(run.exitCode, 0) << "code " << code;
            EXPECT_EQ(run.console, "") << "code " << code;
            EXPECT_EQ(box.read("res.txt"), e2e::resultFileText(code, comment)) << "code " << code;
        }
    }
}

TEST(Finish, OkWithMoreThanSeparatorsLeftIsAFormatError)
{
    struct Leftover {
        std::string output;
        bool extra;
    };
    const std::vector<Leftover> leftovers = {
        {"", false}, {" \t\r\n \r\n", false}, {"  \x1a more", false}, {" 1", true}, {"\r\n\x01", true},
    };
    const TempDirectory box;
    for (const Leftover& l : leftovers) {
        box.write("out.txt", l.output);
        const std::u8string comment = l.extra ? u8"Лишняя информация в выходном файле" : u8"";
        const int code = l.extra ? 2 : 0;

        const Finished console = support::run(e2e::finishProbe({"0", "", "out.txt"}), box);
        EXPECT_EQ(console.exitCode, code) << testing::PrintToString(l.output);
        EXPECT_EQ(console.console, e2e::consoleReport(code, comment)) << testing::PrintToString(l.output);

        const Finished file = support::run(e2e::finishProbe({"0", "", "out.txt", "res.txt"}), box);
        EXPECT_EQ(file.exitCode, 0);
        EXPECT_EQ(file.console, "");
        EXPECT_EQ(box.read("res.txt"), e2e::resultFileText(code, comment)) << testing::PrintToString(l.output);
    }
}
