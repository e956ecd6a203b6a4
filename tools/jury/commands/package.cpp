// vc-jury package: a whole problem from a set of graphs, ready for every
// judge: the three files of each test, a Kattis problem package (which
// DOMjudge imports, also as one zip), the layout of judges that call check
// directly, a CMS task folder and an ejudge problem.
#include "commands.hpp"
#include "exit_codes.hpp"
#include "file_tree.hpp"
#include "graph.hpp"
#include "instance_files.hpp"
#include "options.hpp"
#include "package_layout.hpp"
#include "partial_share.hpp"
#include "platform.hpp"
#include "progress_line.hpp"
#include "solver.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace jury {
namespace {

namespace fs = std::filesystem;

struct PackageArguments {
    std::vector<std::string> graphs;  // files, and directories of them
    fs::path out;
    bool complement = false;
    std::optional<std::string> weights;
    SolveOptions solve;
    bool quiet = false;  // no progress line on a terminal
    int samples = 1;
    // Where the judges' programs are, looked at in turn: those named, then
    // vc-jury's own directory.
    std::vector<fs::path> programs;
    fs::path ownDirectory;
    PackageSettings settings;
};

struct Test {
    std::string name;  // 01, 02, ...
    std::string source;  // the graph file it was made from
    Graph graph;
    Solution solution;
};

// The graph files of a directory: every regular file but text and notes.
std::vector<fs::path> graphFilesIn(const fs::path& directory)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && ext != ".md" && ext != ".txt")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

fs::path defaultProgramDirectory(const char* argv0)
{
    const fs::path self(argv0);
    return self.has_parent_path() ? self.parent_path() : fs::path(".");
}

// The graph files named: each file, and the graph files of each directory.
std::vector<fs::path> graphFiles(const std::vector<std::string>& named)
{
    std::vector<fs::path> files;
    for (const fs::path path : named) {
        if (!fs::is_directory(path)) {
            files.push_back(path);
            continue;
        }
        const std::vector<fs::path> found = graphFilesIn(path);
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

// Every package holds this file at its root: a folder that holds it is a
// package of ours, which a new one replaces whole. Any other folder that is
// not empty is refused.
constexpr const char* kPackageMarker = ".vc-jury-package";

std::string onlyAPackage(const fs::path& folder)
{
    if (fs::is_regular_file(fs::symlink_status(folder / kPackageMarker)))
        return "";
    return folder.string() + " is not empty and not a package written by vc-jury (it has no " + kPackageMarker +
           "); nothing written";
}

TreeFile packageMarker()
{
    return {kPackageMarker,
            "A problem package written by vc-jury. vc-jury package replaces this folder whole, with everything "
            "in it.\n",
            {},
            false};
}

std::string testName(std::size_t index)
{
    char name[24];
    std::snprintf(name, sizeof name, "%02zu", index + 1);
    return name;
}

std::vector<fs::path> programDirectories(const PackageArguments& args)
{
    std::vector<fs::path> directories = args.programs;
    directories.push_back(args.ownDirectory);
    return directories;
}

// A program built beside vc-jury, installed with or without its prefix;
// empty when no directory has it.
fs::path findProgram(const PackageArguments& args, const std::string& name)
{
    for (const fs::path& directory : programDirectories(args))
        for (const std::string& candidate : {name, "vc-" + name})
            if (fs::is_regular_file(directory / candidate))
                return directory / candidate;
    return {};
}

fs::path program(const PackageArguments& args, const std::string& name)
{
    fs::path found = findProgram(args, name);
    if (found.empty()) {
        std::string where;
        for (const fs::path& directory : programDirectories(args))
            where += (where.empty() ? "" : " or ") + directory.string();
        throw GraphError("no " + name + " in " + where + " (--programs DIR names it)");
    }
    return found;
}

// The test's graph solved, with the progress line labelled by the test, its
// place among all and its file.
Test makeTest(const PackageArguments& args, const fs::path& source, std::size_t index, std::size_t count,
              ProgressLine& progress)
{
    Test test{testName(index), source.filename().string(), readGraph(source.string(), Format::Sniff), {}};
    checkLimits(test.graph, false);
    if (args.complement)
        test.graph = complement(test.graph);
    if (args.weights)
        test.graph.weights = makeWeights(*args.weights, test.graph.vertexCount);
    checkLimits(test.graph, true);
    progress.setLabel("test " + test.name + " (" + std::to_string(index + 1) + " of " + std::to_string(count) +
                      ", " + test.source + ")");
    SolveOptions solve = args.solve;
    solve.onProgress = progress.callback();
    test.solution = solveVertexCover(test.graph, solve);
    progress.clear();
    return test;
}

// The samples are the smallest tests: a statement can show them.
std::vector<bool> chooseSamples(const std::vector<Test>& tests, int samples)
{
    std::vector<std::size_t> order(tests.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto size = [&](std::size_t i) {
        return static_cast<std::size_t>(tests[i].graph.vertexCount) + tests[i].graph.edges.size();
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return size(a) < size(b); });
    std::vector<bool> sample(tests.size(), false);
    // A package needs secret tests too, so one at least is left.
    const auto count = std::min(static_cast<std::size_t>(std::max(samples, 0)), tests.size() - 1);
    for (std::size_t k = 0; k < count; ++k)
        sample[order[k]] = true;
    return sample;
}

// The tests as the package's layouts take them.
std::vector<PackageTest> packageTests(const std::vector<Test>& tests, const std::vector<bool>& samples)
{
    std::vector<PackageTest> out;
    for (std::size_t i = 0; i < tests.size(); ++i) {
        const Test& t = tests[i];
        out.push_back({t.name, t.source, inputText(t.graph), answerText(t.graph, t.solution.optimum),
                       outputText(t.solution.optimum, t.solution.cover), samples[i]});
    }
    return out;
}

JudgePrograms judgePrograms(const PackageArguments& args)
{
    // The Windows build's check.exe goes beside check when a directory has
    // it; every other judge runs the Linux programs.
    return {program(args, "check"),        program(args, "check-kattis"), program(args, "check-cms"),
            program(args, "check-ejudge"), program(args, "check-input"),  findProgram(args, "check.exe")};
}

int runPackage(const PackageArguments& args)
{
    checkDestination(args.out, onlyAPackage);
    const JudgePrograms programs = judgePrograms(args);
    // Every optimum is proven before anything is written.
    const std::vector<fs::path> graphs = graphFiles(args.graphs);
    if (graphs.empty())
        throw GraphError("no graph files in " + args.graphs.front());
    std::vector<Test> tests;
    ProgressLine progress(!args.quiet);
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        tests.push_back(makeTest(args, graphs[i], i, graphs.size(), progress));
        const Test& t = tests.back();
        if (!t.solution.proven) {
            std::cerr << "vc-jury package: " << t.source << ": not proven within "
                      << limitText(args.solve.timeLimitSeconds) << " s: optimum between " << t.solution.lowerBound
                      << " and " << t.solution.upperBound << "; nothing written\n";
            return exit_code::kNotProven;
        }
        std::cout << t.name << ": " << t.source << ", "
                  << counted(static_cast<std::size_t>(t.graph.vertexCount), "vertex", "vertices") << ", "
                  << counted(t.graph.edges.size(), "edge", "edges") << ", optimum " << t.solution.optimum << " ("
                  << solverName(t.solution.solvers) << ", " << measuredText(t.solution.seconds) << " s)\n";
    }
    FileTree tree = packageTree(packageTests(tests, chooseSamples(tests, args.samples)), args.settings, programs);
    tree.push_back(packageMarker());
    writeTree(args.out, tree, onlyAPackage);
    std::cout << args.out.string() << ": " << counted(tests.size(), "test", "tests")
              << "; kattis/ and domjudge.zip (DOMjudge and Kattis), check/, cms/, ejudge/, tests/\n";
    return exit_code::kDone;
}

// A contest time limit: above 0, at most a day, in whole milliseconds (as
// ejudge takes it).
std::string contestTimeLimitFault(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool number = error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
    if (number && value > 0 && value <= kMaxTimeLimitSeconds &&
        std::abs(value * 1000 - std::round(value * 1000)) < 1e-6)
        return "";
    return "a number of seconds above 0, at most a day, in whole milliseconds, not \"" + text + "\"";
}

// A task's short name, which CMS and ejudge take as a name and a folder.
std::string nameFault(const std::string& text)
{
    const bool fits = !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    return fits ? "" : "lower-case letters, digits, _ and -, not \"" + text + "\"";
}

std::string rightsOwnerFault(const std::string& text)
{
    const bool fits = !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    return fits ? "" : "one line of text, not \"" + text + "\"";
}

void addSettingOptions(CLI::App& command, PackageArguments& args)
{
    PackageSettings& settings = args.settings;
    command.add_option("--name", settings.name, "the task's short name (CMS's task, ejudge's problem); also makes "
                                                 "problem.yaml's uuid")
        ->type_name("NAME")
        ->capture_default_str()
        ->check(CLI::Validator(nameFault, ""));
    command.add_option("--contest-time-limit", settings.timeLimitSeconds,
                       "the contest's time limit a test, written for every judge")
        ->type_name("SECONDS")
        ->capture_default_str()
        ->check(CLI::Validator(contestTimeLimitFault, ""));
    addChoice(command, "--license", settings.license,
              {{"unknown", std::string("unknown")},
               {"public domain", std::string("public domain")},
               {"cc0", std::string("cc0")},
               {"cc by", std::string("cc by")},
               {"cc by-sa", std::string("cc by-sa")},
               {"educational", std::string("educational")},
               {"permission", std::string("permission")}},
              "problem.yaml's license (unknown if not given)");
    command.add_option("--rights-owner", settings.rightsOwner,
                       "problem.yaml's rights_owner (not written if not given); every --license but unknown and public "
                       "domain wants one")
        ->type_name("TEXT")
        ->check(CLI::Validator(rightsOwnerFault, ""));
    command.add_option_function<std::string>(
               "--partial-score",
               [&settings](const std::string& text) { settings.partialShareHundredths = *parseShare(text); },
               "a partial answer's share of a test's points, for CMS and ejudge's scoring checker (0 if not given)")
        ->type_name("SHARE")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return parseShare(text) ? std::string() : "0 to 1 with at most two decimals, not \"" + text + "\"";
            },
            ""));
}

// The license and the rights owner go together, as problemtools checks:
// unknown and public domain have no owner, every other license has one.
void checkRights(const PackageSettings& settings)
{
    const bool ownerless = settings.license == "unknown" || settings.license == "public domain";
    if (ownerless && !settings.rightsOwner.empty())
        throw CLI::ValidationError("--rights-owner", "a license of " + settings.license + " has no rights owner");
    if (!ownerless && settings.rightsOwner.empty())
        throw CLI::ValidationError("--license", "a license of " + settings.license + " wants --rights-owner");
}

}  // namespace

void addPackageCommand(CLI::App& tool, int& exitCode)
{
    CLI::App* command = tool.add_subcommand(
        "package", "Solves every graph and writes a problem package for every judge, once every optimum is proven");
    const auto args = std::make_shared<PackageArguments>();
    args->ownDirectory = defaultProgramDirectory(platform::argument(0));
    command->add_option("--graphs", args->graphs, "graph files, or directories of them (all but .md and .txt files)")
        ->type_name("DIR|FILE")
        ->required();
    command->add_option("--out", args->out, "the package's directory")->type_name("DIR")->required();
    command->add_flag("--complement", args->complement, "take the complement of every graph");
    command->add_option("--weights", args->weights, "unit, a file of N integers, or random:SEED:LO:HI")
        ->type_name("W");
    addSolveOptions(*command, args->solve);
    command->add_flag("--quiet", args->quiet, "no progress line on a terminal");
    command->add_option("--samples", args->samples, "how many of the smallest tests are samples")
        ->type_name("K")
        ->capture_default_str()
        ->check(wholeNumber());
    command->add_option("--programs", args->programs,
                        "where the judges' programs are (check, check-kattis, ...), and the Windows build with "
                        "check.exe; vc-jury's own directory after those given")
        ->type_name("DIR")
        ->take_all();
    addSettingOptions(*command, *args);
    command->callback([args, &exitCode] {
        checkRights(args->settings);
        exitCode = runPackage(*args);
    });
}

}  // namespace jury
