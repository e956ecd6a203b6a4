#include "package_layout.hpp"

#include "judge_configuration.hpp"
#include "statement.hpp"
#include "submissions.hpp"
#include "validator_build.hpp"
#include "zip_archive.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numeric>
#include <stdexcept>
#include <string_view>

namespace jury {
namespace {

namespace fs = std::filesystem;

void addText(FileTree& tree, fs::path path, std::string_view text)
{
    tree.push_back({std::move(path), std::string(text), {}, false});
}

void addProgram(FileTree& tree, fs::path path, const fs::path& program)
{
    tree.push_back({std::move(path), {}, program, true});
}

// A validator directory of a Kattis package: the static program as run,
// already executable, and a build script that does nothing (DOMjudge runs
// it as a user who owns none of the files).
void addValidator(FileTree& tree, const fs::path& directory, const fs::path& program)
{
    addProgram(tree, directory / "run", program);
    tree.push_back({directory / "build", std::string(kValidatorBuild), {}, true});
}

void addTestsLayout(FileTree& tree, const std::vector<PackageTest>& tests)
{
    for (const PackageTest& t : tests) {
        const fs::path folder = fs::path("tests") / t.name;
        addText(tree, folder / "input.txt", t.input);
        addText(tree, folder / "answer.txt", t.answer);
        addText(tree, folder / "output.txt", t.output);
    }
}

void addKattisLayout(FileTree& tree, const std::vector<PackageTest>& tests, const PackageSettings& settings,
                     const JudgePrograms& programs, const std::vector<Submission>& jurySubmissions)
{
    const fs::path kattis = "kattis";
    addText(tree, kattis / "problem.yaml", kattisProblemYaml(settings));
    addText(tree, kattis / ".timelimit", secondsText(settings.timeLimitSeconds) + "\n");
    addText(tree, kattis / "domjudge-problem.ini", domjudgeProblemIni(settings));
    addKattisStatements(tree, kattis, tests);
    addSubmissions(tree, kattis, jurySubmissions);
    for (const PackageTest& t : tests) {
        const fs::path data = kattis / "data" / kattisDataFolder(t, settings);
        addText(tree, data / (t.name + ".in"), t.input);
        addText(tree, data / (t.name + ".ans"), t.output);
    }
    for (const KattisTestdata& file : kattisTestdata(settings))
        addText(tree, kattis / "data" / file.folder / "testdata.yaml", file.text);
    addValidator(tree, kattis / "output_validators" / "vertex_cover", programs.checkKattis);
    addValidator(tree, kattis / "input_validators" / "vertex_cover", programs.checkInput);
}

void addCheckLayout(FileTree& tree, const std::vector<PackageTest>& tests, const JudgePrograms& programs)
{
    for (const PackageTest& t : tests) {
        addText(tree, fs::path("check") / t.name, t.input);
        addText(tree, fs::path("check") / (t.name + ".a"), t.answer);
    }
    addProgram(tree, fs::path("check") / "check", programs.check);
    if (!programs.checkWindows.empty())
        addProgram(tree, fs::path("check") / "check.exe", programs.checkWindows);
}

// The task folder carries the task's name, as a contest import expects.
// The samples are the public tests, and att/ offers them to contestants.
void addCmsLayout(FileTree& tree, const std::vector<PackageTest>& tests, const PackageSettings& settings,
                  const JudgePrograms& programs)
{
    const fs::path cms = fs::path("cms") / settings.name;
    std::vector<PackageTest> ordered;
    for (const std::size_t i : cmsOrder(tests, settings))
        ordered.push_back(tests[i]);
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const PackageTest& t = ordered[i];
        const std::string k = std::to_string(i);
        addText(tree, cms / "input" / ("input" + k + ".txt"), t.input);
        addText(tree, cms / "output" / ("output" + k + ".txt"), cmsCorrectOutput(t, settings));
        if (t.sample) {
            addText(tree, cms / "att" / (t.name + ".in"), t.input);
            addText(tree, cms / "att" / (t.name + ".out"), t.output);
        }
    }
    addText(tree, cms / "task.yaml", cmsTaskYaml(ordered, settings));
    addProgram(tree, cms / "check" / "checker", programs.checkCms);
}

std::string ejudgeTestName(std::size_t index, std::string_view suffix)
{
    char name[32];
    std::snprintf(name, sizeof name, "%03zu", index + 1);
    return name + std::string(suffix);
}

// A problem directory of ejudge: the tests under its default names, the
// answer file being check-ejudge's (the whole instance), the checker, and
// the serve.cfg lines to paste into the problem's section.
void addEjudgeLayout(FileTree& tree, const std::vector<PackageTest>& tests, const PackageSettings& settings,
                     const JudgePrograms& programs)
{
    const fs::path ejudge = fs::path("ejudge") / settings.name;
    const std::vector<int> scores = ejudgeTestScores(tests, settings);
    for (std::size_t i = 0; i < tests.size(); ++i) {
        addText(tree, ejudge / "tests" / ejudgeTestName(i, ".dat"), tests[i].input);
        addText(tree, ejudge / "tests" / ejudgeTestName(i, ".ans"), ejudgeAnswer(tests[i], scores[i]));
    }
    addProgram(tree, ejudge / "check-ejudge", programs.checkEjudge);
    addText(tree, ejudge / "serve.cfg", ejudgeProblemLines(settings));
    addText(tree, ejudge / "serve-scoring.cfg", ejudgeScoringLines(tests, settings));
}

// DOMjudge takes only problem_statement/problem.pdf of the Kattis package;
// CMS's loader wants statement/statement.pdf in the task's folder.
void addStatementPdfs(FileTree& tree, const PackageSettings& settings, const StatementPdfs& pdfs)
{
    if (!pdfs.rejecting.empty())
        addText(tree, fs::path("kattis") / "problem_statement" / "problem.pdf", pdfs.rejecting);
    if (!pdfs.scoring.empty())
        addText(tree, fs::path("cms") / settings.name / "statement" / "statement.pdf", pdfs.scoring);
}

std::string fileBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        throw std::runtime_error("cannot open " + path.string());
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

// The Kattis package as the one zip DOMjudge's problem import takes, its
// files at the zip's root and the programs executable in it, named after
// the problem as DOMjudge names an upload without domjudge-problem.ini.
void addDomjudgeZip(FileTree& tree, const PackageSettings& settings)
{
    const fs::path kattis = "kattis";
    std::vector<ZipEntry> entries;
    for (const TreeFile& file : tree) {
        const fs::path inside = file.path.lexically_relative(kattis);
        if (inside.empty() || *inside.begin() == "..")
            continue;
        entries.push_back({inside.generic_string(), file.copyOf.empty() ? file.text : fileBytes(file.copyOf),
                           file.executable});
    }
    addText(tree, domjudgeZipName(settings), zipArchive(entries));
}

}  // namespace

std::string_view verdictFolder(SubmissionVerdict verdict)
{
    switch (verdict) {
    case SubmissionVerdict::WrongAnswer:
        return "wrong_answer";
    case SubmissionVerdict::TimeLimitExceeded:
        return "time_limit_exceeded";
    case SubmissionVerdict::RunTimeError:
        return "run_time_error";
    case SubmissionVerdict::Accepted:
        break;
    }
    return "accepted";
}

std::vector<std::size_t> cmsOrder(const std::vector<PackageTest>& tests, const PackageSettings& settings)
{
    std::vector<std::size_t> order(tests.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The samples, which are in no group, first; then by the group's place.
    const auto rank = [&](std::size_t i) -> std::ptrdiff_t {
        if (tests[i].sample)
            return -1;
        return static_cast<std::ptrdiff_t>(groupOf(tests[i], settings).value_or(0));
    };
    std::ranges::stable_sort(order, {}, rank);
    return order;
}

std::optional<std::size_t> groupOf(const PackageTest& test, const PackageSettings& settings)
{
    for (std::size_t g = 0; g < settings.groups.size(); ++g)
        if (std::ranges::find(settings.groups[g].tests, test.name) != settings.groups[g].tests.end())
            return g;
    return std::nullopt;
}

fs::path kattisDataFolder(const PackageTest& test, const PackageSettings& settings)
{
    if (test.sample)
        return "sample";
    const std::optional<std::size_t> group = groupOf(test, settings);
    return group ? fs::path("secret") / settings.groups[*group].name : fs::path("secret");
}

std::string domjudgeZipName(const PackageSettings& settings) { return settings.name + ".zip"; }

FileTree packageTree(const std::vector<PackageTest>& tests, const PackageSettings& settings,
                     const JudgePrograms& programs, const StatementPdfs& pdfs,
                     const std::vector<Submission>& jurySubmissions)
{
    FileTree tree;
    addTestsLayout(tree, tests);
    addKattisLayout(tree, tests, settings, programs, jurySubmissions);
    addCheckLayout(tree, tests, programs);
    addCmsLayout(tree, tests, settings, programs);
    addEjudgeLayout(tree, tests, settings, programs);
    addStatementPdfs(tree, settings, pdfs);
    // Last: the zip packs kattis/ as the layouts above left it.
    addDomjudgeZip(tree, settings);
    return tree;
}

}  // namespace jury
