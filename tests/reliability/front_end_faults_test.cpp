// The front ends of the judges' protocols under injected faults: a read
// error in a jury file and no memory are each protocol's failure of the
// check, never a verdict on the contestant.
#include "support/instances.hpp"
#include "support/process.hpp"
#include "support/protocols.hpp"
#include "support/temp_directory.hpp"
#include "support/text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using support::Environment;
using support::Finished;
using support::Launch;
using support::TempDirectory;
using support::utf8;

using support::kPathInput;
using support::kPathOutput;

// A front end built with the fault layer, run as its judge runs it: its
// protocol, its arguments, the jury's file it reads first (none for the
// input validator, which reads only standard input) and what it reads on
// standard input.
struct FrontEnd {
    std::string name;
    support::Protocol protocol;
    std::vector<std::string> arguments;
    std::string juryFile;
    std::string input;

    friend void PrintTo(const FrontEnd& f, std::ostream* os) { *os << f.name; }
};

std::vector<FrontEnd> frontEnds()
{
    return {
        {"kattis", support::kKattis, {"in.txt", "ans.txt", "feedback/"}, "in.txt", "out.txt"},
        {"cms", support::kCms, {"in.txt", "ans.txt", "out.txt"}, "in.txt", "out.txt"},
        {"ejudge", support::kEjudge, {"in.txt", "out.txt", "ans.txt"}, "ans.txt", "out.txt"},
        {"input", support::kInputValidator, {}, "", "in.txt"},
    };
}

class FrontEndFaults : public testing::TestWithParam<FrontEnd> {
protected:
    void SetUp() override
    {
        const bool ejudge = GetParam().name == "ejudge";
        box_.write("in.txt", kPathInput);
        box_.write("ans.txt", ejudge ? support::kPath : kPathOutput);
        box_.write("out.txt", kPathOutput);
        std::filesystem::create_directory(box_.path("feedback"));
    }

    Finished run(std::vector<Environment> faults) const
    {
        const std::string dir = std::filesystem::path(support::checkProgram()).parent_path().string() + "/";
        Launch launch(dir + std::string(GetParam().protocol.program) + "-faults", GetParam().arguments);
        launch.environment = std::move(faults);
        launch.writesStandardOutput = true;
        launch.inputFile = GetParam().input;
        return support::run(launch, box_);
    }

    void expectFailure(const Finished& f, const std::u8string& message) const
    {
        EXPECT_EQ(f.exitCode, GetParam().protocol.failed);
        EXPECT_EQ(f.console, support::judgeLine(support::kFailedCheck, message));
        EXPECT_EQ(f.standardOutput, "");
    }

    // Runs with the fault at each allocation k in turn (CHECK_FAULT_ALLOC_AT
    // or _FROM) until the run needs no more than those before it, which
    // must then give its verdict; every run before must fail the check.
    void expectEveryAllocationFailureReported(const char* fault) const
    {
        int k = 1;
        for (;; ++k) {
            SCOPED_TRACE(k);
            const Finished f = run({{fault, std::to_string(k)}});
            if (f.exitCode != GetParam().protocol.failed) {
                EXPECT_EQ(f.exitCode, GetParam().protocol.accepted);
                break;
            }
            expectFailure(f, u8"Недостаточно памяти");
            // The Kattis report takes no heap: it reaches the judge message.
            if (GetParam().name == "kattis") {
                EXPECT_EQ(box_.read("feedback/judgemessage.txt"),
                          support::judgeLine(support::kFailedCheck, u8"Недостаточно памяти"));
            }
            ASSERT_LT(k, 64);
        }
        EXPECT_GT(k, 1);
    }

    TempDirectory box_;
};

TEST_P(FrontEndFaults, AReadErrorInAJuryFileFailsTheCheck)
{
    const std::string& file = GetParam().juryFile;
    if (file.empty())
        GTEST_SKIP() << "reads no jury file";
    const Finished f = run({{"CHECK_FAULT_READ_FILE", file}, {"CHECK_FAULT_READ_AT", "3"}});
    expectFailure(f, u8"Ошибка чтения файла (" + std::u8string(file.begin(), file.end()) + u8")");
}

TEST_P(FrontEndFaults, NoMemoryAtAnyAllocationFailsTheCheck)
{
    expectEveryAllocationFailureReported("CHECK_FAULT_ALLOC_AT");
}

// No memory from some allocation on: the report of the failure must get
// through without any.
TEST_P(FrontEndFaults, NoMemoryFromAnyAllocationOnFailsTheCheck)
{
    expectEveryAllocationFailureReported("CHECK_FAULT_ALLOC_FROM");
}

std::string frontEndName(const testing::TestParamInfo<FrontEnd>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(EveryProtocol, FrontEndFaults, testing::ValuesIn(frontEnds()), frontEndName);

// A reporter that itself runs out of memory: finish() is not entered
// again, the run ends at once with the protocol's failure code.
TEST(FinishFaults, AReportThatRunsOutOfMemoryEndsWithTheFailureCode)
{
    const TempDirectory box;
    const std::string dir = std::filesystem::path(support::checkProgram()).parent_path().string() + "/";
    Launch probe(dir + "reentry_probe", {});
    probe.environment = {{"CHECK_FAULT_ALLOC_FROM", "1"}};
    const Finished f = support::run(probe, box);
    EXPECT_EQ(f.exitCode, 77);
    EXPECT_EQ(f.console, "");
}

}  // namespace
