#include "submissions.hpp"

#include "embedded_files.hpp"
#include "platform_tools.hpp"
#include "scratch_directory.hpp"

#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace jury {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFolder = "submissions/";
constexpr double kCompileSeconds = 120;
constexpr double kValidatorSeconds = 60;

// What a test made of a submission's run.
struct Verdict {
    enum class Kind { Accepted, Rejected, TooSlow } kind = Kind::Accepted;
    std::string text;       // why it was rejected: the judge message's first line
    std::string diagnosis;  // the judge message's other lines, joined by "; "
};

// A judge message as a verdict's text and diagnosis.
Verdict rejection(std::string_view message)
{
    Verdict verdict{Verdict::Kind::Rejected, {}, {}};
    bool first = true;
    while (!message.empty()) {
        const std::size_t end = message.find('\n');
        std::string_view line = message.substr(0, end);
        message.remove_prefix(end == std::string_view::npos ? message.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (first)
            verdict.text = line;
        else if (!line.empty())
            verdict.diagnosis += (verdict.diagnosis.empty() ? "" : "; ") + std::string(line);
        first = false;
    }
    return verdict;
}

// The line's included name when it is `#include "name"`.
std::string_view includedName(std::string_view line)
{
    constexpr std::string_view kInclude = "#include \"";
    if (!line.starts_with(kInclude) || !line.ends_with('"'))
        return {};
    return line.substr(kInclude.size(), line.size() - kInclude.size() - 1);
}

// The source with each #include of another embedded file put in its place.
std::string oneFile(std::string_view name, std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::string_view included = includedName(line);
        if (included.empty()) {
            out.append(line).append("\n");
            continue;
        }
        const std::string path = (fs::path(name).parent_path() / included).lexically_normal().generic_string();
        out += oneFile(path, embeddedFile(path));
    }
    return out;
}

// One submission's trial: its verdict on each test it ran on.
class Trial {
public:
    Trial(const Submission& submission, const TrialSetup& setup, const ScratchDirectory& folder)
        : submission_(submission), setup_(setup), folder_(folder)
    {
    }

    void compile()
    {
        folder_.write("source.cpp", submission_.source);
        platform::ProgramRun compiler(setup_.compiler, {"-O2", "-std=gnu++17", "-o", "program", "source.cpp"},
                                      folder_.root().string());
        compiler.output = compiler.error = folder_.path("compile.log");
        // The compiler's own temporary files go with the folder, however
        // the run ends.
        compiler.environment = {"TMPDIR=" + folder_.root().string()};
        compiler.timeLimitSeconds = kCompileSeconds;
        const platform::RunResult run = platform::runProgram(compiler);
        if (run.end != platform::RunEnd::Exited || run.status != 0)
            throw std::runtime_error(setup_.compiler + " cannot compile " + submission_.name +
                                     "; its messages are kept in " + folder_.path("compile.log"));
    }

    Verdict judge(const PackageTest& test)
    {
        folder_.write("test.in", test.input);
        folder_.write("test.ans", test.output);
        platform::ProgramRun program(folder_.path("program"), {}, folder_.root().string());
        program.input = folder_.path("test.in");
        program.output = folder_.path("team.out");
        program.timeLimitSeconds = setup_.timeLimitSeconds;
        const platform::RunResult run = platform::runProgram(program);
        if (run.end == platform::RunEnd::TimedOut)
            return {Verdict::Kind::TooSlow, "over the time limit", {}};
        if (run.end == platform::RunEnd::Signalled)
            return {Verdict::Kind::Rejected, "run-time error (signal " + std::to_string(run.status) + ")", {}};
        if (run.end != platform::RunEnd::Exited)
            throw std::runtime_error("cannot run " + submission_.name + " (error " + std::to_string(run.status) + ")");
        if (run.status != 0)
            return {Verdict::Kind::Rejected, "run-time error (exit code " + std::to_string(run.status) + ")", {}};
        return validate(test);
    }

private:
    const Submission& submission_;
    const TrialSetup& setup_;
    const ScratchDirectory& folder_;

    // As Kattis runs it: input, answer and feedback folder, the team's
    // output on standard input.
    Verdict validate(const PackageTest& test)
    {
        fs::create_directories(folder_.root() / "feedback");
        platform::ProgramRun validator(fs::absolute(setup_.outputValidator).string(),
                                       {"test.in", "test.ans", "feedback/", "lang=en"}, folder_.root().string());
        validator.input = folder_.path("team.out");
        validator.error = folder_.path("validator.err");
        validator.timeLimitSeconds = kValidatorSeconds;
        const platform::RunResult run = platform::runProgram(validator);
        if (run.end == platform::RunEnd::Exited && run.status == 42)
            return {};
        if (run.end == platform::RunEnd::Exited && run.status == 43)
            return rejection(folder_.read("feedback/judgemessage.txt"));
        throw std::runtime_error("the output validator fails on test " + test.name + " with the output of " +
                                 submission_.name + ": " + folder_.read("validator.err"));
    }
};

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

void showProgress(const TrialSetup& setup, const Submission& submission, const PackageTest& test, std::size_t tests)
{
    if (setup.progress)
        setup.progress(submission.name + " on test " + test.name + " of " + std::to_string(tests));
}

void clearProgress(const TrialSetup& setup)
{
    if (setup.progress)
        setup.progress("");
}

std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g s", value);
    return text;
}

void tryAccepted(Trial& trial, const Submission& submission, const std::vector<PackageTest>& tests,
                 const TrialSetup& setup, TrialReport& report)
{
    std::vector<std::string> slow;
    for (const PackageTest& test : tests) {
        showProgress(setup, submission, test, tests.size());
        const Verdict verdict = trial.judge(test);
        if (verdict.kind == Verdict::Kind::TooSlow) {
            slow.push_back(test.name);
        } else if (verdict.kind == Verdict::Kind::Rejected) {
            clearProgress(setup);
            report.failure = submission.name + " is wrong on test " + test.name + ": " + verdict.text;
            if (!verdict.diagnosis.empty())
                report.failure += " (" + verdict.diagnosis + ")";
            return;
        }
    }
    clearProgress(setup);
    if (slow.empty()) {
        report.lines.push_back(submission.name + ": accepted on every test within " + seconds(setup.timeLimitSeconds));
        return;
    }
    report.lines.push_back(submission.name + ": over " + seconds(setup.timeLimitSeconds) + " on test " + joined(slow) +
                           (slow.size() < tests.size() ? ", accepted on the others" : ""));
    report.warnings.push_back(submission.name + " does not finish within " + seconds(setup.timeLimitSeconds) +
                              " on test " + joined(slow) +
                              ": the problem's limits must exclude these tests, or its intended solution reach them");
}

void tryWrong(Trial& trial, const Submission& submission, const std::vector<PackageTest>& tests,
              const TrialSetup& setup, TrialReport& report)
{
    for (const PackageTest& test : tests) {
        showProgress(setup, submission, test, tests.size());
        const Verdict verdict = trial.judge(test);
        if (verdict.kind != Verdict::Kind::Accepted) {
            clearProgress(setup);
            report.lines.push_back(submission.name + ": rejected on test " + test.name + " (" + verdict.text + ")");
            return;
        }
    }
    clearProgress(setup);
    report.lines.push_back(submission.name + ": accepted on every test");
    report.warnings.push_back(submission.name + " passes every test: the tests do not tell it from a right solution");
}

}  // namespace

std::vector<Submission> packageSubmissions()
{
    std::vector<Submission> submissions;
    for (const EmbeddedFile& file : embeddedFiles()) {
        if (!file.name.starts_with(kFolder))
            continue;
        const std::string name(file.name.substr(kFolder.size()));
        submissions.push_back({name, oneFile(file.name, file.text), name.starts_with("accepted/")});
    }
    return submissions;
}

void addSubmissions(FileTree& tree, const fs::path& kattis)
{
    for (Submission& submission : packageSubmissions())
        tree.push_back({kattis / "submissions" / submission.name, std::move(submission.source), {}, false});
}

TrialReport trySubmissions(const std::vector<Submission>& submissions, const std::vector<PackageTest>& tests,
                           const TrialSetup& setup)
{
    TrialReport report;
    for (const Submission& submission : submissions) {
        ScratchDirectory folder("submission");
        Trial trial(submission, setup, folder);
        try {
            trial.compile();
        } catch (const std::runtime_error&) {
            folder.keep();
            throw;
        }
        if (submission.accepted)
            tryAccepted(trial, submission, tests, setup, report);
        else
            tryWrong(trial, submission, tests, setup, report);
        if (!report.failure.empty())
            return report;
    }
    return report;
}

}  // namespace jury
