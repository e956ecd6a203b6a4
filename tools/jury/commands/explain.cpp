// vc-jury explain: everything wrong with one output, for a jury member.
//
// The test's files are read as check-kattis and check-cms read them (the
// graph and the weights from the input file, the optimum from the first
// integer of the answer file), by the checking library itself, in this
// process; the output is judged by the check's own code. The library ends
// the process through finish() with the verdict; the reporter below then
// makes the diagnosis, prints it with what each judge gives, and exits with
// the verdict's code.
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

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jury {
namespace {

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
    std::string package;
    std::string test;
    std::string output;
};

// How far the run got when the library ended it: only the jury's files
// read, the output being read, or the output read whole and being judged.
enum class Stage { Jury, Reading, Judging };
Stage stage = Stage::Jury;
ExplainArguments files;

std::string utf8(std::string_view cp866Text) { return std::string(Utf8Text().line(cp866Text).view()); }

// The names of a package's tests: the folders in its tests folder (not
// symbolic links, which could lead out of it).
std::vector<std::string> testNames(const std::filesystem::path& tests)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(tests, error), end; !error && entry != end; entry.increment(error))
        if (entry->is_directory() && !entry->is_symlink())
            names.push_back(entry->path().filename().string());
    return names;
}

// The number a name of digits stands for, without its leading zeros; ""
// for a name that is not a number.
std::string numberOf(std::string_view name)
{
    if (name.empty() || !std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; }))
        return "";
    const std::size_t first = std::min(name.find_first_not_of('0'), name.size() - 1);
    return std::string(name.substr(first));
}

// Test NAME of a package that vc-jury package wrote: its input.txt and
// answer.txt in DIR/tests/NAME. NAME is one of the folders there, never
// a path; one that names none, but whose number another test's name
// holds with other leading zeros ("5" and "05"), is pointed to.
void findPackageTest(ExplainArguments& args)
{
    const std::filesystem::path tests = std::filesystem::path(args.package) / "tests";
    const std::vector<std::string> names = testNames(tests);
    if (std::ranges::find(names, args.test) == names.end()) {
        std::string message = "no test " + args.test + " in " + tests.string();
        const std::string number = numberOf(args.test);
        const auto same = std::ranges::find_if(names, [&](const std::string& n) { return numberOf(n) == number; });
        if (!number.empty() && same != names.end())
            message += "; did you mean " + *same + "?";
        throw CLI::ValidationError("--test", message);
    }
    const std::filesystem::path test = tests / args.test;
    args.input = (test / "input.txt").string();
    args.answer = (test / "answer.txt").string();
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
    // A format error ends the reading; a failed check while reading (a
    // read error, no memory) leaves nothing to diagnose.
    const OutputSource output{files.output.c_str()};
    const bool formatError = stage == Stage::Reading && outcome.verdict == Verdict::WrongFormat;
    const Diagnosis diagnosis = stage == Stage::Judging ? diagnoseAnswer(output)
                                : formatError           ? diagnoseFormat(output)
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

// The jury's language: English, unless the front ends' variable asks for
// Russian; a value that names no language is refused, as the front ends
// refuse it.
Language chosenLanguage()
{
    const std::optional<std::string_view> name = platform::environment(kLanguageVariable);
    if (!name)
        return Language::English;
    if (const std::optional<Language> named = languageNamed(*name))
        return *named;
    std::cerr << "vc-jury explain: " << kLanguageVariable << "=" << *name << " names no language: en or ru\n";
    platform::exitProcess(kExplainRefused);
}

// Reads the test and the output and judges it; ends the process through
// explainOutcome.
[[noreturn]] void explain(const ExplainArguments& args)
{
    files = args;
    reporter = explainOutcome;
    installOutOfMemoryHandler();
    language = chosenLanguage();

    stage = Stage::Jury;
    inputFile.open(files.input.c_str(), files.input, StreamRole::Input);
    answerFile.open(files.answer.c_str(), files.answer, StreamRole::Answer);
    readProblemInput();
    readJuryCost();

    stage = Stage::Reading;
    outputFile.open(files.output.c_str(), files.output, StreamRole::Output);
    readAnswer();
    stage = Stage::Judging;
    judgeReadAnswer();
}

}  // namespace

// explain ends the process itself, with the verdict's code: it sets no
// exit code to return.
void addExplainCommand(CLI::App& tool, int& /*exitCode*/)
{
    CLI::App* command = tool.add_subcommand(
        "explain", "Everything wrong with one output, for a jury member; exits with the verdict's code (check's own)");
    const auto args = std::make_shared<ExplainArguments>();
    CLI::Option* input = command->add_option("--input", args->input, "the problem's input file")->type_name("FILE");
    CLI::Option* answer =
        command->add_option("--answer", args->answer, "the answer file, or the reference output")->type_name("FILE");
    CLI::Option* package =
        command->add_option("--package", args->package, "a problem that vc-jury package wrote")->type_name("DIR");
    CLI::Option* test = command->add_option("--test", args->test, "the name of its test, e.g. 01")->type_name("NAME");
    command->add_option("--output", args->output, "the output to explain")->type_name("FILE")->required();
    input->needs(answer)->excludes(package)->excludes(test);
    answer->needs(input);
    package->needs(test);
    test->needs(package);
    command->callback([args] {
        if (args->input.empty() && args->package.empty())
            throw CLI::RequiredError("--input and --answer, or --package and --test,");
        if (!args->package.empty())
            findPackageTest(*args);
        explain(*args);
    });
}

}  // namespace jury
