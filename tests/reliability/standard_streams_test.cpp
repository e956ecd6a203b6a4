// Standard streams that a judge left closed, and a judge's limit on open
// files (RLIMIT_NOFILE), each set in the child just before the program
// starts: a closed stream is never taken by a file opened later, a closed
// standard input is read as no data at all, and an open that fails for
// lack of descriptors fails the check instead of blaming the contestant.
#include "faulty_check.hpp"
#include "report_text.hpp"
#include "support/instances.hpp"
#include "support/process.hpp"
#include "support/protocols.hpp"
#include "support/temp_directory.hpp"
#include "support/text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace reliability {
namespace {

using support::Finished;
using support::judgeLine;
using support::kFailedCheck;
using support::kPathInput;
using support::kPathOutput;
using support::Launch;
using support::run;
using support::TempDirectory;
using support::utf8;

std::function<int()> closing(int fd)
{
    return [fd] { return ::close(fd) == 0 ? 0 : 126; };
}

// Run in the child before exec: only the three standard streams open
// (whatever else the test's own process was given goes), and at most n
// descriptors, so that a limit of 3 leaves none for a file.
std::function<int()> descriptorLimit(rlim_t n)
{
    return [n] {
        const rlimit limit{n, n};
        return ::close_range(3, ~0U, 0) == 0 && ::setrlimit(RLIMIT_NOFILE, &limit) == 0 ? 0 : 126;
    };
}

// A 64 KiB input whose last bytes, read as the team output after the
// first block, would be an accepted answer: what a closed standard input
// taken by the input file would show.
std::string inputEndingInAnAnswer()
{
    std::string input = kPathInput;
    input.resize(65536, ' ');
    return input + kPathOutput;
}

TEST(ClosedStandardInput, IsNoTeamOutputForKattis)
{
    const TempDirectory box;
    box.write("in.txt", inputEndingInAnAnswer());
    box.write("ans.txt", kPathOutput);
    std::filesystem::create_directory(box.path("feedback"));
    const Finished f = run(
        Launch(support::kattisProgram(), {"in.txt", "ans.txt", "feedback"}).before(closing(STDIN_FILENO)), box);
    const std::string line = judgeLine(kFailedCheck, u8"Стандартный ввод закрыт: вывод команды");
    EXPECT_EQ(f.exitCode, support::kKattis.failed);
    EXPECT_EQ(f.console, line);
    EXPECT_EQ(box.read("feedback/judgemessage.txt"), line);
}

TEST(ClosedStandardInput, FailsTheInputValidator)
{
    const TempDirectory box;
    const Finished f =
        run(Launch(support::builtProgram(support::kInputValidator.program), {}).before(closing(STDIN_FILENO)), box);
    EXPECT_EQ(f.exitCode, support::kInputValidator.failed);
    EXPECT_EQ(f.console, judgeLine(kFailedCheck, u8"Стандартный ввод закрыт: стандартный ввод"));
}

// CMS reads the score from standard output: with none, there is no score
// to give, and no file opened later may take it.
TEST(ClosedStandardOutput, GivesCmsNoScoreAndFailsTheCheck)
{
    const TempDirectory box;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", kPathOutput);
    box.write("out.txt", kPathOutput);
    const Finished f =
        run(Launch(support::cmsProgram(), {"in.txt", "ans.txt", "out.txt"}).before(closing(STDOUT_FILENO)), box);
    EXPECT_EQ(f.exitCode, support::kCms.failed);
    EXPECT_EQ(f.console, judgeLine(kFailedCheck, u8"Невозможно вывести оценку"));
    EXPECT_EQ(box.read("in.txt"), kPathInput);
}

// Each program as its judge calls it on files that are all there, the
// second file it opens, and how it reports a failed check.
struct Program {
    std::string name;
    std::function<Launch()> launch;
    std::string secondFile;
    std::function<std::string(std::u8string_view)> failure;
    int failed;
    int accepted;

    friend void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }
};

std::vector<Program> programs()
{
    const auto checkFailure = [](std::u8string_view m) { return e2e::consoleReport(kFailedCheck, m); };
    const auto lineFailure = [](std::u8string_view m) { return judgeLine(kFailedCheck, m); };
    return {
        {"check", [] { return support::shippedCheck({"in.txt", "out.txt", "jury.txt"}); }, "out.txt", checkFailure, 5,
         0},
        {"kattis", [] { return Launch(support::kattisProgram(), {"in.txt", "ans.txt", "."}).readingFile("out.txt"); },
         "ans.txt", lineFailure, support::kKattis.failed, support::kKattis.accepted},
        {"cms",
         [] {
             Launch l(support::cmsProgram(), {"in.txt", "ans.txt", "out.txt"});
             l.writesStandardOutput = true;
             return l;
         },
         "ans.txt", lineFailure, support::kCms.failed, support::kCms.accepted},
        {"ejudge", [] { return Launch(support::ejudgeProgram(), {"in.txt", "out.txt", "jury.txt"}); }, "out.txt",
         lineFailure, support::kEjudge.failed, support::kEjudge.accepted},
    };
}

class DescriptorLimit : public testing::TestWithParam<Program> {
protected:
    DescriptorLimit()
    {
        box_.write("in.txt", kPathInput);
        box_.write("ans.txt", kPathOutput);
        box_.write("jury.txt", support::kPath);
        box_.write("out.txt", kPathOutput);
    }

    void expectNoDescriptorFor(rlim_t limit, const std::string& file) const
    {
        SCOPED_TRACE("a limit of " + std::to_string(limit));
        const Finished f = run(GetParam().launch().before(descriptorLimit(limit)), box_);
        EXPECT_EQ(f.exitCode, GetParam().failed);
        const std::string message = utf8(u8"Ошибка открытия файла ") + file;
        EXPECT_EQ(f.console, GetParam().failure(std::u8string(message.begin(), message.end())));
    }

    TempDirectory box_;
};

// Three descriptors are the standard streams: the first file finds none.
// A build whose sanitizer runtime is a shared library cannot even be
// loaded so; one descriptor more goes to the loader, and then to the first
// file, whose size probe finds none.
TEST_P(DescriptorLimit, NoDescriptorLeftFailsTheCheck)
{
    if (!sanitized())
        expectNoDescriptorFor(3, "in.txt");
    expectNoDescriptorFor(4, "in.txt");
    expectNoDescriptorFor(5, GetParam().secondFile);
}

TEST_P(DescriptorLimit, EnoughDescriptorsGiveTheVerdict)
{
    const Finished enough = run(GetParam().launch().before(descriptorLimit(16)), box_);
    EXPECT_EQ(enough.exitCode, GetParam().accepted);
}

std::string programName(const testing::TestParamInfo<Program>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(EveryProgram, DescriptorLimit, testing::ValuesIn(programs()), programName);

}  // namespace
}  // namespace reliability
