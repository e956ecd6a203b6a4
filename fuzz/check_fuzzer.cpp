// libFuzzer target: the whole check, as a judging system runs it, on one
// input split into the jury's answer file and the contestant's output.
//
// Input: the answer file's bytes, a line "%%" (LF %% LF), then the output
// file's bytes. With no such line all of it is the answer and there is no
// output file.
//
// Each input is checked twice on real files in a directory of its own
// (under /dev/shm where there is one): once in console mode and once with
// a result file. Beyond what the sanitizers catch, the two runs must tell
// the same story: a verdict the check can give with its exit code, the same
// verdict, text and comment in the result file as on the console, a failed
// check reported on the console only, and no byte on the console that could
// drive a terminal.
//
// The check runs on a platform variant of its own (platform_fuzz.cpp,
// through the same link-time seam as every other program): the real POSIX
// files, the console and standard output kept in memory and never a
// terminal, the exit thrown back here as RunEnded, and memory blocks kept
// from one run to the next. The expectations come from the harness's own
// tables (expected_text.hpp: the texts in code page 866, the screen
// glyphs), not from the check's code page conversion. replay_main.cpp runs
// saved inputs through this same function without libFuzzer.
//
// Between runs every piece of the check's global state is put back as it is
// at program start: the check's own by its forgetJuryData() and
// forgetAnswer(), the library's files and result file here.
#include "check_stream.hpp"
#include "expected_text.hpp"
#include "fuzz_platform.hpp"
#include "jury_data.hpp"
#include "output_check.hpp"
#include "platform.hpp"
#include "report.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>


namespace {

constexpr std::string_view kSplit = "\n%%\n";

// Puts the check's globals back as they are at program start.
void resetCheck()
{
    inputFile.close();
    outputFile.close();
    answerFile.close();
    resultFileName = resultFileText = {};
    forgetJuryData();
    forgetAnswer();
}

// The files of a run, in a directory of this process's own.
class Files {
public:
    Files() = default;
    ~Files() { std::filesystem::remove_all(root_); }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

private:
    // In memory where there is a /dev/shm: a disk file system may write a
    // file out on every truncation.
    static std::string makeDirectory()
    {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "check-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }
    [[nodiscard]] std::string path(const char* name) const { return root_ + "/" + name; }

    std::string root_ = makeDirectory();

public:
    std::string input = path("input.txt");
    std::string output = path("output.txt");
    std::string answer = path("answer.txt");
    std::string result = path("result.txt");
};

Files& files()
{
    static Files f;
    return f;
}

void writeFile(const std::string& path, std::string_view bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        std::abort();
}

std::optional<std::string> readFile(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return std::nullopt;
    std::string bytes;
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) != 0;)
        bytes.append(block, n);
    std::fclose(f);
    return bytes;
}

struct RunOutcome {
    int exitCode = -1;
    std::string console;
    std::string standardOutput;
    std::optional<std::string> resultFile;
};

RunOutcome checkOnce(bool withResultFile)
{
    Files& f = files();
    std::remove(f.result.c_str());
    std::string program = "check";
    char* argv[] = {program.data(), f.input.data(), f.output.data(), f.answer.data(), f.result.data(), nullptr};

    RunOutcome outcome;
    fuzz_platform::startRun();
    try {
        runCheck(withResultFile ? 5 : 4, argv);
    } catch (const fuzz_platform::RunEnded& end) {
        outcome.exitCode = end.exitCode;
    }
    resetCheck();
    outcome.console = fuzz_platform::console();
    outcome.standardOutput = fuzz_platform::standardOutput();
    outcome.resultFile = readFile(f.result);
    return outcome;
}

void expect(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "check_fuzzer: %s\n", what);
        std::abort();
    }
}

// The codes other than a failed check that this check gives.
bool isVerdictOfTheCheck(int code) { return code == 0 || code == 1 || code == 2 || code == 6; }

// Every string of a report is cut at 255 bytes.
constexpr std::size_t kStringLimit = 255;

// The value after label on the line that starts at text[at], and where the
// next line starts; nullopt when the line is not label, value, CR LF.
std::optional<std::string_view> lineValue(std::string_view text, std::size_t& at, std::string_view label)
{
    if (text.substr(at, label.size()) != label)
        return std::nullopt;
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string_view value = text.substr(at + label.size(), end - at - label.size());
    at = end + 2;
    return value;
}

void checkConsistency(const RunOutcome& onConsole, const RunOutcome& withFile)
{
    const int code = onConsole.exitCode;
    expect(onConsole.standardOutput.empty() && withFile.standardOutput.empty(), "bytes on standard output");
    expect(!onConsole.resultFile, "a result file in console mode");
    expect(expected::onlyGlyphs(onConsole.console), "a control byte on the console");
    if (code == 5) {
        expect(onConsole.console.starts_with(expected::utf8(expected::descriptionOf(5)) + " "),
               "exit code 5 without ОШИБКА");
        expect(withFile.exitCode == 5, "a failed check that succeeds with a result file");
        expect(withFile.console == onConsole.console, "a failed check reported differently with a result file");
        expect(!withFile.resultFile, "a result file written for a failed check");
        return;
    }
    expect(isVerdictOfTheCheck(code), "an exit code the check cannot give");
    expect(withFile.exitCode == 0, "exit code other than 0 with a result file");
    expect(withFile.console.empty(), "console output with a result file");
    expect(withFile.resultFile.has_value(), "no result file");

    const std::string_view text = *withFile.resultFile;
    std::size_t at = 0;
    const auto number = lineValue(text, at, ".Result Number = ");
    const auto description = lineValue(text, at, ".Result Description = ");
    const auto comment = lineValue(text, at, ".Check Comments = ");
    expect(number && description && comment && at == text.size(), "a result file not of three lines");
    expect(*number == std::to_string(code), "result number and exit code differ");
    expect(*description == expected::toCp866(expected::descriptionOf(code)), "wrong result description");
    expect(comment->size() <= kStringLimit, "a comment over 255 bytes");
    // The console line: a blank, the comment, a blank and CR LF, cut.
    std::string line(" ");
    line.append(*comment).append(" \r\n");
    line.resize(std::min(line.size(), kStringLimit));
    expect(onConsole.console == expected::utf8(expected::descriptionOf(code)) + expected::screenText(line),
           "console and result file differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find(kSplit);
    writeFile(files().input, "");
    writeFile(files().answer, input.substr(0, split));
    if (split == std::string_view::npos)
        std::remove(files().output.c_str());
    else
        writeFile(files().output, input.substr(split + kSplit.size()));

    const RunOutcome onConsole = checkOnce(false);
    const RunOutcome withFile = checkOnce(true);
    checkConsistency(onConsole, withFile);
    return 0;
}
