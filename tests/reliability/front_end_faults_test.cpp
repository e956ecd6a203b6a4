// The front ends of the judges' protocols under injected faults: a read
// error in a jury file and no memory are each protocol's failure of the
// check, never a verdict on the contestant.
#include "support/instances.hpp"
#include "support/process.hpp"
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

// A front end built with the fault layer, run as its judge runs it, and
// the exit code of its failure of the check.
struct FrontEnd {
    std::string name;
    std::string program;
    std::vector<std::string> arguments;
    std::string juryFile;  // the jury's file it reads first
    int failure;

    friend void PrintTo(const FrontEnd& f, std::ostream* os) { *os << f.name; }
};

std::vector<FrontEnd> frontEnds()
{
    const std::string dir = std::filesystem::path(support::checkProgram()).parent_path().string() + "/";
    return {
        {"kattis", dir + "check-kattis-faults", {"in.txt", "ans.txt", "feedback/"}, "in.txt", 1},
        {"cms", dir + "check-cms-faults", {"in.txt", "ans.txt", "out.txt"}, "in.txt", 1},
        {"ejudge", dir + "check-ejudge-faults", {"in.txt", "out.txt", "ans.txt"}, "ans.txt", 6},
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
        Launch launch(GetParam().program, GetParam().arguments);
        launch.environment = std::move(faults);
        launch.writesStandardOutput = true;
        launch.inputFile = "out.txt";
        return support::run(launch, box_);
    }

    void expectFailure(const Finished& f, const std::u8string& message) const
    {
        EXPECT_EQ(f.exitCode, GetParam().failure);
        EXPECT_EQ(f.console, utf8(u8"FAIL: " + message) + "\n");
        EXPECT_EQ(f.standardOutput, "");
    }

    TempDirectory box_;
};

TEST_P(FrontEndFaults, AReadErrorInAJuryFileFailsTheCheck)
{
    const std::string& file = GetParam().juryFile;
    const Finished f = run({{"CHECK_FAULT_READ_FILE", file}, {"CHECK_FAULT_READ_AT", "3"}});
    const std::string name = file;
    expectFailure(f, u8"Ошибка чтения файла (" + std::u8string(name.begin(), name.end()) + u8")");
}

TEST_P(FrontEndFaults, NoMemoryAtAnyAllocationFailsTheCheck)
{
    // Every allocation in turn fails, until the run needs no more than
    // those before it.
    int k = 1;
    for (;; ++k) {
        SCOPED_TRACE(k);
        const Finished f = run({{"CHECK_FAULT_ALLOC_AT", std::to_string(k)}});
        if (f.exitCode != GetParam().failure) {
            EXPECT_TRUE(f.exitCode == 0 || f.exitCode == 42) << f.exitCode;
            break;
        }
        expectFailure(f, u8"Недостаточно памяти");
        ASSERT_LT(k, 64);
    }
    EXPECT_GT(k, 1);
}

std::string frontEndName(const testing::TestParamInfo<FrontEnd>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(EveryProtocol, FrontEndFaults, testing::ValuesIn(frontEnds()), frontEndName);

}  // namespace
