// vc-jury explain: everything wrong with one output, for a jury member.
//
// The test's files are read as check-kattis and check-cms read them (the
// graph and the weights from the input file, the optimum from the first
// integer of the answer file), by the checking library itself, in this
// process; the output is judged by the check's own code. The library ends
// the process through finish() with the verdict; the reporter below then
// makes the diagnosis, prints it with what each judge gives, and exits with
// the verdict's code.
#include "arguments.hpp"
#include "check_stream.hpp"
#include "commands.hpp"
#include "cp866.hpp"
#include "diagnosis.hpp"
#include "judge_common.hpp"
#include "jury_data.hpp"
#include "memory.hpp"
#include "output_check.hpp"
#include "platform.hpp"
#include "utf8_text.hpp"
#include "verdict.hpp"

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

namespace jury {
namespace {

// A bad command line is a failure of the check, as for check itself, so
// that every exit code is a verdict code.
constexpr int kExitUsage = static_cast<int>(Verdict::CheckFailed);

constexpr Message kVerdict{u8"вердикт: "_cp866, "verdict: "};
constexpr Message kFaults{u8"ошибки в том порядке, в каком их встречает проверка:"_cp866,
                          "faults, in the order the check meets them:"};
constexpr Message kNoFaults{u8"ошибок нет"_cp866, "no faults"};
constexpr Message kClaimedCost{u8"заявленная стоимость: "_cp866, "claimed cost: "};
constexpr Message kListWeight{u8"вес перечисленных вершин: "_cp866, "weight of the listed vertices: "};
constexpr Message kJuryOptimum{u8"оптимум жюри: "_cp866, "jury's optimum: "};
constexpr Message kEachJudge{u8"что даёт каждая система:"_cp866, "what each judge gives:"};
constexpr Message kExitCode{u8"код возврата "_cp866, "exit code "};
constexpr Message kScore{u8"оценка "_cp866, "score "};

struct ExplainArguments {
    std::string input;
    std::string answer;
    std::string output;
};

// How far the run got when the library ended it: only the jury's files
// read, the output being read, or the output read whole and being judged.
enum class Stage { Jury, Reading, Judging };
Stage stage = Stage::Jury;
ExplainArguments files;

std::string utf8(std::string_view cp866Text) { return std::string(Utf8Text().line(cp866Text).view()); }

// The files of test NAME of a package that vc-jury package wrote:
// DIR/tests/NAME/input.txt and answer.txt.
ExplainArguments packageTest(const std::string& dir, const std::string& name)
{
    const std::filesystem::path test = std::filesystem::path(dir) / "tests" / name;
    if (!std::filesystem::is_directory(test))
        throw UsageError{"no test " + name + " in " + (std::filesystem::path(dir) / "tests").string()};
    return {(test / "input.txt").string(), (test / "answer.txt").string(), {}};
}

ExplainArguments parseArguments(std::span<char*> arguments)
{
    ExplainArguments args;
    std::string package;
    std::string test;
    OptionReader options(arguments);
    while (options.next()) {
        const std::string_view name = options.name();
        if (name == "--input")
            args.input = options.value();
        else if (name == "--answer")
            args.answer = options.value();
        else if (name == "--output")
            args.output = options.value();
        else if (name == "--package")
            package = options.value();
        else if (name == "--test")
            test = options.value();
        else
            options.unknown();
    }
    if (package.empty() != test.empty() || (!package.empty() && (!args.input.empty() || !args.answer.empty())))
        throw UsageError{"name a test either by --input and --answer or by --package and --test"};
    if (!package.empty()) {
        const ExplainArguments found = packageTest(package, test);
        args.input = found.input;
        args.answer = found.answer;
    }
    if (args.input.empty() || args.answer.empty() || args.output.empty())
        throw UsageError{"explain needs --input FILE --answer FILE (or --package DIR --test NAME) and --output FILE"};
    return args;
}

// What each judge's program gives for the outcome, in the language of
// this run; check's own texts are always Russian.
void printEachJudge(const Outcome& outcome, const Diagnosis& diagnosis)
{
    const auto code = [](int c) { return utf8(text(kExitCode)) + std::to_string(c); };
    const std::string line = std::string(judgeLine(outcome).view());
    const bool failed = outcome.verdict == Verdict::CheckFailed;
    const bool accepted = outcome.verdict == Verdict::Ok;
    std::cout << utf8(text(kEachJudge)) << '\n'
              << "  check: " << code(static_cast<std::uint8_t>(outcome.verdict)) << ", "
              << utf8(outcome.description) << '\n'
              << "  check-kattis: " << code(kattisExitCode(outcome.verdict)) << ", " << line << '\n'
              << "  check-cms: "
              << (failed     ? code(1) + ", " + line
                  : accepted ? utf8(text(kScore)) + "1.0, translate:success"
                             : utf8(text(kScore)) + "0.0, " + utf8(outcome.comment))
              << '\n'
              << "  check-ejudge: " << code(ejudgeExitCode(outcome.verdict)) << ", "
              << ejudgeLine(outcome, diagnosis).view() << '\n';
}

// The library's finish() comes here, once, with the check's verdict.
int explainOutcome(Outcome& outcome)
{
    const OutputSource output{files.output.c_str()};
    const Diagnosis diagnosis = stage == Stage::Judging                                         ? diagnoseAnswer(output)
                                : stage == Stage::Reading && outcome.verdict == Verdict::WrongFormat ? diagnoseFormat(output)
                                                                                                     : Diagnosis{};
    std::cout << utf8(text(kVerdict)) << judgeLine(outcome).view() << '\n' << utf8(text(kFaults)) << '\n';
    const DiagnosisLines faults = faultLines(diagnosis, Detail::Full);
    for (const ShortString& fault : faults)
        std::cout << "  " << utf8(fault) << '\n';
    if (faults.empty())
        std::cout << "  " << utf8(text(kNoFaults)) << '\n';
    if (diagnosis.answerRead)
        std::cout << utf8(text(kClaimedCost)) << diagnosis.claimedCost << '\n'
                  << utf8(text(kListWeight)) << diagnosis.listWeight << '\n';
    if (stage != Stage::Jury)
        std::cout << utf8(text(kJuryOptimum)) << juryCost << '\n';
    printEachJudge(outcome, diagnosis);
    std::cout << std::flush;
    return static_cast<std::uint8_t>(outcome.verdict);
}

}  // namespace

int runExplain(std::span<char*> arguments)
{
    try {
        files = parseArguments(arguments);
    } catch (const UsageError& e) {
        std::cerr << "vc-jury explain: " << e.message << "\n"
                  << "usage: vc-jury explain --input FILE --answer FILE --output FILE\n"
                  << "       vc-jury explain --package DIR --test NAME --output FILE\n";
        return kExitUsage;
    }
    reporter = explainOutcome;
    installOutOfMemoryHandler();
    // The jury's language: English, unless the front ends' variable asks
    // for Russian.
    language = platform::environment(kLanguageVariable) == "ru" ? Language::Russian : Language::English;

    stage = Stage::Jury;
    inputFile.open(files.input.c_str(), files.input, StreamRole::Input);
    answerFile.open(files.answer.c_str(), files.answer, StreamRole::Answer);
    readProblemInput();
    readJuryCost();

    stage = Stage::Reading;
    outputFile.open(files.output.c_str(), files.output, StreamRole::Output);
    readAnswer();
    stage = Stage::Judging;
    judgeReadAnswer();  // ends the process through explainOutcome
}

}  // namespace jury
