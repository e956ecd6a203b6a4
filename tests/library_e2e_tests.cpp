// The checking library as the judging system meets it through build/check:
// the tests the Windows runner shares (check_shared_tests.hpp: the streams'
// and the cover check's tables, files, cuts), and the command line, long
// names, read-only files, the finish probe's every code.
#include "check_cases.hpp"
#include "check_shared_tests.hpp"
#include "e2e.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sched.h>

namespace {

using e2e::kAnswer;
using shared_check_tests::kFilesWithResult;
using shared_check_tests::writeFiles;
using support::Finished;
using support::shippedCheck;
using support::TempDirectory;
using support::utf8;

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

