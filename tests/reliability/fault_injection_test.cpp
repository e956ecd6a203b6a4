// The check under injected faults: a read that fails at each offset of each
// of the three files, a failing open at each of the check's opens, a result
// file that cannot be created, written or closed, each of these also amid
// calls cut short by signals, and memory that runs out at each allocation
// or under a limited address space.
#include "faulty_check.hpp"
#include "report_text.hpp"
#include "support/instances.hpp"
#include "support/process.hpp"
#include "support/temp_directory.hpp"
#include "support/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace reliability {
namespace {

using support::Environment;
using support::Finished;
using support::kEdge;
using support::kPath;
using support::Launch;
using support::readWholeFile;
using support::run;
using support::shippedCheck;
using support::TempDirectory;
using support::utf8;

const std::string kReadError = utf8(u8"ОШИБКА Ошибка чтения файла");
const std::string kNoMemory = utf8(u8"ОШИБКА Недостаточно памяти \r\n");

std::string resultFileFailure(const std::string& name)
{
    return utf8(u8"ОШИБКА Невозможно создать файл с результатом проверки ") + name + " \r\n";
}

// A small instance and what the check makes of it when nothing fails.
struct Instance {
    const char* name;
    std::string answer;
    std::string output;
    std::u8string_view console;
    int exitCode;
    // How many leading bytes of each file the check needs to reach its
    // verdict: a read failing before that offset must end the run with the
    // read error, one failing at it or later must not disturb the run. One
    // more than the file's length means that the check reads its end too.
    std::size_t inputNeeded;
    std::size_t outputNeeded;
    std::size_t answerNeeded;
};

constexpr std::string_view kInput = "2\n1 2\n";

const Instance kInstances[] = {
    {"accepted", kEdge + "\n", "3 1\n", u8"ok  \r\n", 0, 1, 5, 16},
    {"partial", kPath + "\n", "2 3 1\n", u8"PC Частично верный ответ Вершины неупорядочены \r\n", 6, 1, 7, 24},
    {"wrong_answer_last_weight_at_end", kEdge, "4 2\n", u8"WA Неверный ответ Неверный ответ \r\n", 1, 1, 5, 16},
    {"format_error", kEdge + "\n", "3 1 x\n",
     u8"PE Неверный формат вывода Вместо \"x\" ожидалось целое число \r\n", 2, 1, 6, 16},
    {"output_ended_by_ctrl_z", kEdge + "\n", "3 1\x1a" "5 junk", u8"ok  \r\n", 0, 1, 4, 16},
};

void PrintTo(const Instance& instance, std::ostream* out) { *out << instance.name; }

std::string instanceName(const ::testing::TestParamInfo<Instance>& param) { return param.param.name; }

class ReadFaults : public ::testing::TestWithParam<Instance> {};

// Interrupted calls in a row before each call goes through, where a test
// adds them to other faults.
constexpr std::size_t kStorm = 3;

// Sweeps the failing offset over every byte of one file and a little past
// its end, in console mode and in result-file mode, with the other faults
// given.
void sweep(const Instance& instance, const TempDirectory& dir, const std::string& file, std::size_t size,
           std::size_t needed, const std::string& readError, const std::vector<Environment>& others)
{
    const std::string result = dir.path("result.txt");
    for (std::size_t at = 0; at <= size + 2; ++at) {
        SCOPED_TRACE(file + " failing at offset " + std::to_string(at));
        Launch launch = faultyCheck(
            {dir.path("input.txt"), dir.path("output.txt"), dir.path("answer.txt")},
            joined({{"CHECK_FAULT_READ_FILE", file}, {"CHECK_FAULT_READ_AT", std::to_string(at)}}, others));
        const bool fails = at < needed;

        const Finished console = run(launch, dir);
        EXPECT_EQ(console.console, fails ? readError : utf8(instance.console));
        EXPECT_EQ(console.exitCode, fails ? 5 : instance.exitCode);
        EXPECT_EQ(console.standardOutput, "");

        std::filesystem::remove(result);
        launch.arguments.push_back(result);
        const Finished withFile = run(launch, dir);
        EXPECT_EQ(withFile.console, fails ? readError : "");
        EXPECT_EQ(withFile.exitCode, fails ? 5 : 0);
        EXPECT_EQ(std::filesystem::exists(result), !fails);
    }
}

// The sweep over each of the three files.
void sweepEveryFile(const Instance& instance, const std::vector<Environment>& others)
{
    const TempDirectory dir;
    const std::string input = dir.write("input.txt", kInput);
    const std::string output = dir.write("output.txt", instance.output);
    const std::string answer = dir.write("answer.txt", instance.answer);

    sweep(instance, dir, input, kInput.size(), instance.inputNeeded, kReadError + " (" + input + ") \r\n", others);
    sweep(instance, dir, output, instance.output.size(), instance.outputNeeded, kReadError + " \r\n", others);
    sweep(instance, dir, answer, instance.answer.size(), instance.answerNeeded,
          kReadError + " (" + answer + ") \r\n", others);
}

TEST_P(ReadFaults, EveryFailedReadFailsTheCheckAndNoReadPastTheNeededBytesIsMade)
{
    sweepEveryFile(GetParam(), {});
}

// An interrupted read is made again, and only a real read error fails the
// check: the same offsets fail, with the same report.
TEST_P(ReadFaults, AmidInterruptedCallsTheSameReadsFailTheSameWay)
{
    sweepEveryFile(GetParam(), {interruptedCalls(kStorm)});
}

INSTANTIATE_TEST_SUITE_P(SmallInstances, ReadFaults, ::testing::ValuesIn(kInstances), instanceName);

// Each file is opened twice, once to read it and once to measure it, in
// the order input, output, answer; then the result file is created.
void expectEachFailedOpen(const std::vector<Environment>& others)
{
    const TempDirectory dir;
    const std::string input = dir.write("input.txt", kInput);
    const std::string output = dir.write("output.txt", "3 1\n");
    const std::string answer = dir.write("answer.txt", kEdge + "\n");
    const auto probeFailed = [](const std::string& name) {
        return utf8(u8"ОШИБКА Ошибка открытия файла ") + name + " \r\n";
    };
    const struct {
        std::string console;
        int exitCode;
    } expected[] = {
        {"ok  \r\n", 0},  // a missing input file goes unnoticed
        {probeFailed(input), 5},
        {utf8(u8"PE Неверный формат вывода Отсутствует файл ") + output + " \r\n", 2},
        {probeFailed(output), 5},
        {utf8(u8"ОШИБКА Неожиданный конец файла, ожидалось целое число (") + answer + ") \r\n", 5},
        {probeFailed(answer), 5},
        {"ok  \r\n", 0},
    };
    for (std::size_t k = 1; k <= std::size(expected); ++k) {
        SCOPED_TRACE("open " + std::to_string(k) + " failing");
        const Finished f =
            run(faultyCheck({input, output, answer}, joined({{"CHECK_FAULT_OPEN_AT", std::to_string(k)}}, others)), dir);
        EXPECT_EQ(f.console, expected[k - 1].console);
        EXPECT_EQ(f.exitCode, expected[k - 1].exitCode);
    }

    const std::string result = dir.path("result.txt");
    const Finished f =
        run(faultyCheck({input, output, answer, result}, joined({{"CHECK_FAULT_OPEN_AT", "7"}}, others)), dir);
    EXPECT_EQ(f.console, resultFileFailure(result));
    EXPECT_EQ(f.exitCode, 5);
    EXPECT_FALSE(std::filesystem::exists(result));
}

TEST(OpenFaults, EachFailedOpenIsAMissingFileOrAFailedCheck) { expectEachFailedOpen({}); }

// An interrupted open is made again and counts as one open: the same opens
// fail with the same reports.
TEST(OpenFaults, AmidInterruptedCallsEachOpenCountsOnceAndFailsTheSameWay)
{
    expectEachFailedOpen({interruptedCalls(kStorm)});
}

// A result file is written beside the old one and renamed into its place:
// whatever step fails, the old one stays whole and nothing is left beside
// it.
class ResultFileFaults : public ::testing::Test {
protected:
    ResultFileFaults()
    {
        dir_.write("input.txt", kInput);
        dir_.write("output.txt", "4 2\n");
        dir_.write("answer.txt", kEdge + "\n");
    }

    Finished runWith(const std::string& fault, const std::vector<Environment>& others = {}) const
    {
        return run(faultyCheck({dir_.path("input.txt"), dir_.path("output.txt"), dir_.path("answer.txt"), result_},
                               joined({{"CHECK_FAULT_RESULT", fault}}, others)),
                   dir_);
    }

    // The run's result file, its console and exit code, and that no file
    // but the four of the run is left in its directory.
    void expectResult(const Finished& f, bool fails, const std::string& old) const
    {
        EXPECT_EQ(f.console, fails ? resultFileFailure(result_) : "");
        EXPECT_EQ(f.exitCode, fails ? 5 : 0);
        EXPECT_EQ(f.standardOutput, "");
        EXPECT_EQ(readWholeFile(result_), fails ? old : complete_);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.root()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"answer.txt", "input.txt", "output.txt", "result.txt"}));
    }

    TempDirectory dir_;
    const std::string result_ = dir_.path("result.txt");
    const std::string complete_ = e2e::resultFileText(1, u8"Неверный ответ");
    const std::string older_ = "an older result that must survive whole";
};

// Each write fault alone and amid interrupted calls, which are made again.
TEST_F(ResultFileFaults, AFailedWriteAtAnyByteLeavesTheOlderFileWholeAndFailsTheCheck)
{
    for (const bool interrupted : {false, true}) {
        for (std::size_t at = 0; at <= complete_.size(); ++at) {
            SCOPED_TRACE("write failing at byte " + std::to_string(at) + (interrupted ? " amid signals" : ""));
            dir_.write("result.txt", older_);
            const std::vector<Environment> others =
                interrupted ? std::vector<Environment>{interruptedCalls(kStorm)} : std::vector<Environment>{};
            expectResult(runWith("write:" + std::to_string(at), others), at < complete_.size(), older_);
        }
    }
}

TEST_F(ResultFileFaults, AFailedCreateOrCloseLeavesTheOlderFileWholeAndFailsTheCheck)
{
    for (const std::string fault : {"create", "close"}) {
        SCOPED_TRACE(fault);
        dir_.write("result.txt", older_);
        expectResult(runWith(fault), true, older_);
    }
}

// An instance whose output lists enough vertices to need several blocks of
// memory: the jury's lists take one, the contestant's list three.
class MemoryFaults : public ::testing::Test {
protected:
    MemoryFaults()
    {
        std::string output = "0";
        for (int i = 0; i < 2'500'000; ++i)
            output += " 1";
        dir_.write("input.txt", "");
        dir_.write("output.txt", output);
        dir_.write("answer.txt", "0 1 0 0\n");
    }

    [[nodiscard]] std::vector<std::string> arguments() const
    {
        return {dir_.path("input.txt"), dir_.path("output.txt"), dir_.path("answer.txt")};
    }

    TempDirectory dir_;
};

constexpr std::size_t kAllocations = 4;

TEST_F(MemoryFaults, EachAllocationThatFindsNoMemoryFailsTheCheck)
{
    for (std::size_t k = 1; k <= kAllocations + 1; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k) + " failing");
        const Finished f = run(faultyCheck(arguments(), {{"CHECK_FAULT_ALLOC_AT", std::to_string(k)}}), dir_);
        const bool fails = k <= kAllocations;
        EXPECT_EQ(f.console, fails ? kNoMemory : "ok  \r\n");
        EXPECT_EQ(f.exitCode, fails ? 5 : 0);
        EXPECT_EQ(f.standardOutput, "");
    }
}

TEST_F(MemoryFaults, NoMemoryIsReportedOnTheConsoleAndNoResultFileIsWritten)
{
    std::vector<std::string> args = arguments();
    args.push_back(dir_.path("result.txt"));
    const Finished f = run(faultyCheck(args, {{"CHECK_FAULT_ALLOC_AT", "2"}}), dir_);
    EXPECT_EQ(f.console, kNoMemory);
    EXPECT_EQ(f.exitCode, 5);
    EXPECT_FALSE(std::filesystem::exists(dir_.path("result.txt")));
}

TEST_F(MemoryFaults, TheShippedCheckInALimitedAddressSpaceFailsWithoutACrash)
{
    if (sanitized())
        GTEST_SKIP() << "the sanitizers' shadow memory does not fit a limited address space";
    // The smallest limit, to a megabyte, under which a small answer is
    // accepted leaves no room for the 5 MB of the long list.
    Launch small = shippedCheck({dir_.path("input.txt"), dir_.write("small.txt", "0 1 1"), dir_.path("answer.txt")});
    std::size_t limit = 1u << 20;
    small.mayBeKilled = true;  // under the tightest limits it cannot even start
    for (; limit <= (64u << 20); limit += 1u << 20) {
        small.addressSpaceLimit = limit;
        if (run(small, dir_).console == "ok  \r\n")
            break;
    }
    ASSERT_LE(limit, 64u << 20) << "no limit up to 64 MiB lets the check accept a small answer";

    Launch large = shippedCheck(arguments());
    large.addressSpaceLimit = limit;
    const Finished f = run(large, dir_);
    EXPECT_EQ(f.console, kNoMemory) << "under a limit of " << (limit >> 20) << " MiB";
    EXPECT_EQ(f.exitCode, 5);
    EXPECT_EQ(f.standardOutput, "");
}

}  // namespace
}  // namespace reliability
