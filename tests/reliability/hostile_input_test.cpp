// Hostile input, end to end on the shipped check: hundreds of megabytes of
// blanks, a token that never ends, control bytes in a token, result files
// that cannot be written, directories in place of files, hundreds of checks
// at once, and what a long vertex list costs in memory.
#include "faulty_check.hpp"
#include "report_text.hpp"
#include "support/console_text.hpp"
#include "support/instances.hpp"
#include "support/process.hpp"
#include "support/temp_directory.hpp"
#include "support/text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace reliability {
namespace {

using support::Child;
using support::Finished;
using support::readWholeFile;
using support::run;
using support::shippedCheck;
using support::TempDirectory;
using support::toCp866;
using support::utf8;

using namespace std::string_view_literals;

const std::string kAnswer = support::kEdge + "\n";  // one edge, optimum 3 (vertex 1)
constexpr long kFewMegabytesKiB = 8 * 1024;

// The comment of a bad token, in code page 866 with the token's raw bytes.
std::string insteadOf(std::string_view token)
{
    return toCp866(u8"Вместо \"") + std::string(token) + toCp866(u8"\" ожидалось целое число");
}

class HostileInput : public ::testing::Test {
protected:
    [[nodiscard]] std::vector<std::string> files(const std::string& output) const
    {
        return {input_, output, answer_};
    }

    Finished check(const std::string& output) const { return run(shippedCheck(files(output)), dir_); }

    TempDirectory dir_;
    std::string input_ = dir_.write("input.txt", "2\n1 2\n");
    std::string answer_ = dir_.write("answer.txt", kAnswer);
};

TEST_F(HostileInput, TwoHundredMegabytesOfBlanksAfterAValidAnswerAreAcceptedInAFewMegabytes)
{
    const std::string output = dir_.writeFilled("output.txt", "3 1", " \t\r\n", 200u << 20);
    const Finished f = check(output);
    EXPECT_EQ(f.console, "ok  \r\n");
    EXPECT_EQ(f.exitCode, 0);
    RecordProperty("peak_resident_kib", std::to_string(f.peakResidentKiB));
    if (!sanitized()) {
        EXPECT_LT(f.peakResidentKiB, kFewMegabytesKiB);
    }
}

TEST_F(HostileInput, AHundredMegabyteTokenIsRejectedAfterItsFirst256Characters)
{
    const std::string output = dir_.writeFilled("output.txt", "3 ", "1", 100u << 20);
    const std::string tooLong =
        utf8(u8"PE Неверный формат вывода Слишком длинная строка во входном файле \r\n");
    const Finished f = check(output);
    EXPECT_EQ(f.console, tooLong);
    EXPECT_EQ(f.exitCode, 2);
    if (!sanitized()) {
        EXPECT_LT(f.peakResidentKiB, kFewMegabytesKiB);
    }

    // Every read at or after the token's 257th character fails: the check
    // never asks for it.
    const Finished cut = run(faultyCheck(files(output), {{"CHECK_FAULT_READ_FILE", output},
                                                         {"CHECK_FAULT_READ_AT", std::to_string(2 + 256)}}),
                             dir_);
    EXPECT_EQ(cut.console, tooLong);
    EXPECT_EQ(cut.exitCode, 2);
}

TEST_F(HostileInput, ControlBytesInABadTokenReachTheResultFileRawAndTheConsoleAsGlyphs)
{
    constexpr std::string_view kToken = "\x1b[2J\x1b]0;x\x07\0\x01\x7f\xff\x80"sv;
    const std::string output = dir_.write("output.txt", "3 1 " + std::string(kToken) + "\n");

    const std::string result = dir_.path("result.txt");
    std::vector<std::string> args = files(output);
    args.push_back(result);
    const Finished withFile = run(shippedCheck(args), dir_);
    EXPECT_EQ(withFile.exitCode, 0);
    EXPECT_EQ(readWholeFile(result), e2e::resultFileBytes(2, insteadOf(kToken)));

    const Finished console = check(output);
    EXPECT_EQ(console.console,
              utf8(u8"PE Неверный формат вывода Вместо \"←[2J←]0;x• ☺⌂\u00A0А\" ожидалось целое число \r\n"));
    EXPECT_EQ(console.exitCode, 2);
}

TEST_F(HostileInput, EveryByteInABadTokenReachesTheResultFileAndNoneDrivesTheConsole)
{
    // All bytes but the separators and Ctrl-Z: 251 of them, one token.
    std::string token;
    for (int c = 0; c < 256; ++c)
        if (c != 9 && c != 10 && c != 13 && c != 32 && c != 26)
            token += static_cast<char>(c);
    const std::string output = dir_.write("output.txt", "3 1 " + token);

    const std::string result = dir_.path("result.txt");
    std::vector<std::string> args = files(output);
    args.push_back(result);
    EXPECT_EQ(run(shippedCheck(args), dir_).exitCode, 0);
    const std::string comment = insteadOf(token);
    EXPECT_EQ(readWholeFile(result), e2e::resultFileBytes(2, comment.substr(0, 255)));

    const Finished console = check(output);
    EXPECT_EQ(console.exitCode, 2);
    EXPECT_TRUE(support::onlyGlyphs(console.console)) << console.console;
}

TEST_F(HostileInput, EveryByteOfABadTokenShowsAsItsScreenGlyph)
{
    // A quarter of the byte values a run, less the separators and Ctrl-Z,
    // so that no comment is cut.
    for (int first = 0; first < 256; first += 64) {
        std::string token;
        for (int c = first; c < first + 64; ++c)
            if (c != 9 && c != 10 && c != 13 && c != 32 && c != 26)
                token += static_cast<char>(c);
        SCOPED_TRACE("bytes from " + std::to_string(first));
        const Finished f = check(dir_.write("output.txt", "3 1 " + token));
        EXPECT_EQ(f.exitCode, 2);
        EXPECT_EQ(f.console, utf8(e2e::descriptionOf(2)) + " " + support::screenText(insteadOf(token)) + " \r\n");
    }
}

TEST_F(HostileInput, AResultFileThatCannotBeWrittenFailsTheCheckOnTheConsole)
{
    const std::string output = dir_.write("output.txt", "3 1\n");
    const std::string directory = dir_.path("a-directory");
    std::filesystem::create_directory(directory);
    const std::string missing = dir_.path("no-such-directory/result.txt");
    std::vector<std::string> results = {missing, directory};
    if (std::filesystem::exists("/dev/full"))
        results.push_back("/dev/full");

    for (const std::string& result : results) {
        SCOPED_TRACE(result);
        std::vector<std::string> args = files(output);
        args.push_back(result);
        const Finished f = run(shippedCheck(args), dir_);
        EXPECT_EQ(f.console, utf8(u8"ОШИБКА Невозможно создать файл с результатом проверки ") + result + " \r\n");
        EXPECT_EQ(f.exitCode, 5);
        EXPECT_EQ(f.standardOutput, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.path("no-such-directory")));
    EXPECT_TRUE(std::filesystem::is_empty(directory));
}

TEST_F(HostileInput, ADirectoryInPlaceOfADataFileIsAFileThatCannotBeOpened)
{
    const std::string directory = dir_.path("a-directory");
    std::filesystem::create_directory(directory);
    const std::string output = dir_.write("output.txt", "3 1\n");

    const Finished asOutput = check(directory);
    EXPECT_EQ(asOutput.console, utf8(u8"PE Неверный формат вывода Отсутствует файл ") + directory + " \r\n");
    EXPECT_EQ(asOutput.exitCode, 2);

    const std::string result = dir_.path("result.txt");
    EXPECT_EQ(run(shippedCheck({input_, directory, answer_, result}), dir_).exitCode, 0);
    EXPECT_EQ(readWholeFile(result), e2e::resultFileBytes(2, toCp866(u8"Отсутствует файл ") + directory));

    const Finished asAnswer = run(shippedCheck({input_, output, directory}), dir_);
    EXPECT_EQ(asAnswer.console,
              utf8(u8"ОШИБКА Неожиданный конец файла, ожидалось целое число (") + directory + ") \r\n");
    EXPECT_EQ(asAnswer.exitCode, 5);

    const Finished asInput = run(shippedCheck({directory, output, answer_}), dir_);
    EXPECT_EQ(asInput.console, "ok  \r\n");
    EXPECT_EQ(asInput.exitCode, 0);
}

TEST_F(HostileInput, HundredsOfChecksAtOnceOnTheSameFilesGiveIdenticalResults)
{
    // A cycle of 1000 vertices of weight 1, covered by its even vertices.
    std::string answer = "500 1000\n";
    std::string output = "500";
    for (int v = 1; v <= 1000; ++v) {
        answer += std::to_string(v == 1 ? 1000 : v - 1) + " " + std::to_string(v == 1000 ? 1 : v + 1) + " 0\n";
        if (v % 2 == 0)
            output.append(" ").append(std::to_string(v));
    }
    for (int v = 1; v <= 1000; ++v)
        answer += "1 ";
    const std::vector<std::string> data = {input_, dir_.write("output.txt", output),
                                           dir_.write("cycle.txt", answer)};
    const std::string shared = dir_.path("shared-result.txt");

    constexpr int kRuns = 300;
    std::vector<Child> children;
    children.reserve(kRuns);
    std::vector<std::string> results;
    for (int i = 0; i < kRuns; ++i) {
        std::vector<std::string> args = data;
        if (i % 3 == 1)
            args.push_back(results.emplace_back(dir_.path("result-" + std::to_string(i) + ".txt")));
        if (i % 3 == 2)
            args.push_back(shared);
        children.emplace_back(shippedCheck(args), dir_);
    }
    for (int i = 0; i < kRuns; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const Finished f = children[static_cast<std::size_t>(i)].wait();
        EXPECT_EQ(f.console, i % 3 == 0 ? "ok  \r\n" : "");
        EXPECT_EQ(f.exitCode, 0);
        EXPECT_EQ(f.standardOutput, "");
    }
    const std::string accepted = e2e::resultFileText(0, u8"");
    for (const std::string& result : results)
        EXPECT_EQ(readWholeFile(result), accepted) << result;
    EXPECT_EQ(readWholeFile(shared), accepted);
}

TEST_F(HostileInput, AListOfMillionsOfVerticesCostsAboutTwoBytesAVertex)
{
    if (sanitized())
        GTEST_SKIP() << "the sanitizers' memory use says nothing about the check's";
    // One vertex of weight 0, listed over and over: accepted, and nothing
    // but the list itself grows.
    const std::string answer = dir_.write("single.txt", "0 1 0 0\n");
    const auto peakFor = [&](std::size_t vertices) {
        const std::string output = dir_.writeFilled("output.txt", "0", " 1", 2 * vertices);
        const Finished f = run(shippedCheck({input_, output, answer}), dir_);
        EXPECT_EQ(f.console, "ok  \r\n");
        return f.peakResidentKiB;
    };
    constexpr std::size_t kFew = 1'000'000;
    constexpr std::size_t kMany = 9'000'000;
    const long few = peakFor(kFew);
    const long many = peakFor(kMany);
    const double bytesPerVertex = static_cast<double>(many - few) * 1024 / (kMany - kFew);
    RecordProperty("bytes_per_vertex", std::to_string(bytesPerVertex));
    EXPECT_LT(bytesPerVertex, 3.0) << "peak " << few << " KiB for " << kFew << " vertices, " << many << " KiB for "
                                   << kMany;
}

}  // namespace
}  // namespace reliability
