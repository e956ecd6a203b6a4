// The end-to-end tables' shared steps: the finish probe beside the check,
// and one check run in both modes, console and result file, against the
// report it must give. Each run is a separate process in a temporary
// directory of the test's own (support/process.hpp).
#pragma once

#include "report_text.hpp"
#include "support/instances.hpp"
#include "support/process.hpp"
#include "support/temp_directory.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

// finish_probe with its arguments.
inline support::Launch finishProbe(std::vector<std::string> arguments)
{
    return {support::finishProbeProgram(), std::move(arguments)};
}

inline constexpr std::string_view kStaleResult = "stale result\r\n";

using support::kEdge;
using support::kPath;

// How a case starts the program under test from its arguments: the
// shipped check unless a suite runs a variant of it.
using Program = std::function<support::Launch(std::vector<std::string>)>;

// Runs the check on in.txt, out.txt and ans.txt in both modes and expects
// the verdict code with its comment: in console mode the report on the
// console and the code as exit code; with a result file, a silent console,
// exit code 0 and the three lines in the file. A failed check is reported
// on the console in both modes (exit code 5), and leaves an existing result
// file untouched.
inline void expectVerdictBothModes(const support::TempDirectory& box, int code, std::u8string_view comment,
                                   const Program& program = support::shippedCheck)
{
    const std::vector<std::string> files{"in.txt", "out.txt", "ans.txt"};
    const support::Finished console = support::run(program(files), box);
    EXPECT_EQ(console.exitCode, code == 5 ? 5 : static_cast<int>(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(console.console, consoleReport(code, comment));

    box.write("res.txt", kStaleResult);
    std::vector<std::string> withResult = files;
    withResult.emplace_back("res.txt");
    const support::Finished file = support::run(program(withResult), box);
    if (code == 5) {
        EXPECT_EQ(file.exitCode, 5);
        EXPECT_EQ(file.console, consoleReport(code, comment));
        EXPECT_EQ(box.read("res.txt"), std::string(kStaleResult));
    } else {
        EXPECT_EQ(file.exitCode, 0);
        EXPECT_EQ(file.console, "");
        EXPECT_EQ(box.read("res.txt"), resultFileText(code, comment));
    }
}

// One run of the check: its three data files (nullopt: the file is
// missing) and the verdict it must give.
struct CheckCase {
    std::string name;
    std::optional<std::string> output;
    std::optional<std::string> answer;
    int code;
    std::u8string comment;
    std::optional<std::string> input = "1\r\n";

    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

inline void runCase(const CheckCase& c, const Program& program = support::shippedCheck)
{
    const support::TempDirectory box;
    if (c.input)
        box.write("in.txt", *c.input);
    if (c.output)
        box.write("out.txt", *c.output);
    if (c.answer)
        box.write("ans.txt", *c.answer);
    expectVerdictBothModes(box, c.code, c.comment, program);
}

// Names a parameterised case after its row.
template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

}  // namespace e2e
