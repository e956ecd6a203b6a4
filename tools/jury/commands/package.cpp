// vc-jury package: a whole problem from its manifest (or from a set of
// graphs with shared options, made into a manifest in memory), ready for
// every judge: the three files of each test, a Kattis problem package
// (which DOMjudge imports), the layout of judges that call check directly,
// and a CMS task folder. Only the tests whose input changed since their
// proof, or that have none, are solved; the proofs are written back into
// the manifest.
#include "commands.hpp"
#include "digest.hpp"
#include "exit_codes.hpp"
#include "file_tree.hpp"
#include "graph.hpp"
#include "instance_files.hpp"
#include "manifest.hpp"
#include "options.hpp"
#include "package_files.hpp"
#include "package_layout.hpp"
#include "package_settings.hpp"
#include "partial_share.hpp"
#include "platform.hpp"
#include "platform_tools.hpp"
#include "progress.hpp"
#include "solver.hpp"
#include "statement.hpp"
#include "submissions.hpp"
#include "test_graph.hpp"
#include "typeset.hpp"

#include <algorithm>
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
    std::optional<fs::path> manifest;
    std::optional<fs::path> writeManifest;
    fs::path out;
    bool complement = false;
    std::optional<std::string> weights;
    SolveOptions solve;
    int samples = 1;
    // Where the judges' programs are, looked at in turn: those named, then
    // vc-jury's own directory.
    std::vector<fs::path> programs;
    fs::path ownDirectory;
    PackageSettings settings;    // a folder of graphs' settings
    bool quiet = false;          // no progress line on a terminal
    bool pdf = true;             // typeset the statement's PDFs
    bool submissionRuns = true;  // compile the submissions and run them on the tests
};

// The graph files of a directory: every regular file but text and notes,
// which are named on standard error as they are skipped.
std::vector<fs::path> graphFilesIn(const fs::path& directory)
{
    std::vector<fs::path> files;
    std::vector<std::string> skipped;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file())
            skipped.push_back(entry.path().string() + " (not a regular file)");
        else if (ext == ".md" || ext == ".txt")
            skipped.push_back(entry.path().string() + " (" + ext + " files are notes, not graphs)");
        else
            files.push_back(entry.path());
    }
    std::ranges::sort(files);
    std::ranges::sort(skipped);
    for (const std::string& s : skipped)
        std::cerr << "vc-jury package: skipped " << s << '\n';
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
    if (files.empty())
        throw GraphError("no graph files in " + named.front());
    return files;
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

JudgePrograms judgePrograms(const PackageArguments& args)
{
    // The Windows build's check.exe goes beside check when a directory has
    // it; every other judge runs the Linux programs.
    return {program(args, "check"),        program(args, "check-kattis"), program(args, "check-cms"),
            program(args, "check-ejudge"), program(args, "check-input"),  findProgram(args, "check.exe")};
}

// A package is made with its PDFs unless --no-pdf says otherwise: CMS
// imports no task without a statement, and DOMjudge shows none.
Typesetter requireTypesetter()
{
    if (std::optional<Typesetter> found = findTypesetter())
        return *found;
    throw std::runtime_error("no pdflatex on PATH to typeset the statement (Debian: .ci/install statement); "
                             "--no-pdf writes the package without its PDFs");
}

// DOMjudge's PDF says a partial answer is rejected, CMS's what share of the
// test's points it earns.
StatementPdfs statementPdfs(const Typesetter& typesetter, const std::vector<PackageTest>& tests,
                            const PackageSettings& settings)
{
    const PartialRule scoring{true, settings.partialShareHundredths / 100.0};
    return {typeset(typesetter, statementDocument(tests, settings, PartialRule{})),
            typeset(typesetter, statementDocument(tests, settings, scoring))};
}

// The submissions compiled and run on every test, the progress line saying
// which runs; false when the accepted one gives a wrong answer.
bool submissionsHold(const std::vector<PackageTest>& tests, const PackageSettings& settings,
                     const JudgePrograms& programs, ProgressLine& progress)
{
    const std::optional<std::string> compiler = platform::findOnPath("g++");
    if (!compiler) {
        std::cerr << "vc-jury package: no g++ on PATH: the submissions are not compiled or run\n";
        return true;
    }
    const TrialReport report = trySubmissions(
        packageSubmissions(), tests,
        {*compiler, programs.checkKattis, settings.timeLimitSeconds, [&progress](const std::string& running) {
             if (running.empty())
                 progress.clear();
             else
                 progress.show("vc-jury package: submissions/" + running);
         }});
    for (const std::string& line : report.lines)
        std::cout << "submissions/" << line << '\n';
    for (const std::string& warning : report.warnings)
        std::cerr << "vc-jury package: warning: submissions/" << warning << '\n';
    if (report.failure.empty())
        return true;
    std::cerr << "vc-jury package: submissions/" << report.failure << "; nothing written\n";
    return false;
}

// The manifest a package is made from: its text, what it says, and the
// folder its paths are relative to.
struct ManifestSource {
    std::string text;
    Manifest manifest;
    fs::path base;
};

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

ManifestSource readManifestFile(const fs::path& file)
{
    const std::optional<std::string> text = readFileBytes(file);
    if (!text)
        throw GraphError("cannot read the manifest " + file.string());
    try {
        return {*text, parseManifest(*text), folderOf(file)};
    } catch (const ManifestError& e) {
        throw GraphError(file.string() + ":" + std::to_string(e.line()) + ": " + e.what());
    }
}

// A folder that holds the package marker is a package of ours, which a new
// one replaces whole; any other folder that is not empty is refused.
std::string onlyAPackage(const fs::path& folder)
{
    if (fs::is_regular_file(fs::symlink_status(folder / kPackageMarker)))
        return "";
    return folder.string() + " is not empty and not a package written by vc-jury (it has no " +
           std::string(kPackageMarker) + "); nothing written";
}

std::string testName(std::size_t index)
{
    char name[24];
    std::snprintf(name, sizeof name, "%02zu", index + 1);
    return name;
}

// A path as the manifest in base would name it.
std::string relativeTo(const fs::path& path, const fs::path& base)
{
    return fs::absolute(path).lexically_normal().lexically_relative(fs::absolute(base).lexically_normal()).string();
}

// The manifest of a folder of graphs with shared options; the samples are
// chosen once the graphs are read.
ManifestSource manifestOfGraphs(const PackageArguments& args)
{
    ManifestSource source;
    source.manifest.settings = args.settings;
    source.base = args.writeManifest ? folderOf(*args.writeManifest) : fs::path(".");
    std::string weights = "own";
    if (args.weights)
        weights = *args.weights == "unit" || args.weights->starts_with("random:")
                      ? *args.weights
                      : "file " + relativeTo(*args.weights, source.base);
    const std::vector<fs::path> graphs = graphFiles(args.graphs);
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        ManifestTest test;
        test.name = testName(i);
        test.source.file = relativeTo(graphs[i], source.base);
        test.complement = args.complement;
        test.weights = weights;
        source.manifest.tests.push_back(test);
    }
    return source;
}

// The samples are the smallest tests: a statement can show them. A
// package needs secret tests too, so one at least is left.
void chooseSamples(Manifest& manifest, const std::vector<Graph>& graphs, int samples)
{
    std::vector<std::size_t> order(graphs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto size = [&](std::size_t i) {
        return static_cast<std::size_t>(graphs[i].vertexCount) + graphs[i].edges.size();
    };
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return size(a) < size(b); });
    const auto count = std::min(static_cast<std::size_t>(std::max(samples, 0)), graphs.size() - 1);
    for (std::size_t k = 0; k < count; ++k)
        manifest.tests[order[k]].sample = true;
}

// A test as it stands: its graph and input file, and its optimum and
// cover once known.
struct Prepared {
    Graph graph;
    std::string input;
    std::string digest;
    std::optional<Solution> solution;  // proven now or before
    bool solvedNow = false;
};

std::string sourceName(const ManifestTest& t) { return t.source.generated() ? t.source.family : t.source.file; }

// The progress line's text while the test at index is at step: its
// number of all, its name and its graph.
std::string testStep(const Manifest& manifest, std::size_t index, std::string_view step)
{
    const ManifestTest& t = manifest.tests[index];
    return "vc-jury package: test " + std::to_string(index + 1) + "/" + std::to_string(manifest.tests.size()) + " " +
           t.name + " (" + sourceName(t) + "): " + std::string(step);
}

std::vector<Prepared> prepare(const ManifestSource& source, ProgressLine& progress)
{
    std::vector<Prepared> tests;
    for (const ManifestTest& t : source.manifest.tests) {
        progress.show(testStep(source.manifest, tests.size(), "reading"));
        Graph graph = testGraph(t, source.base);
        std::string input = inputText(graph);
        std::string digest = sha256Hex(input);
        tests.push_back({std::move(graph), std::move(input), std::move(digest), std::nullopt, false});
    }
    return tests;
}

// The previous package's cover of the test, when that package holds this
// very input and a cover that weighs the optimum its proof names.
std::optional<Solution> previousSolution(const fs::path& out, const ManifestTest& t, const Prepared& p)
{
    const fs::path folder = out / "tests" / t.name;
    const std::optional<std::string> input = readFileBytes(folder / "input.txt");
    const std::optional<std::string> output = readFileBytes(folder / "output.txt");
    if (!input || *input != p.input || !output)
        return std::nullopt;
    const std::optional<std::vector<int>> cover = parseCoverOutput(*output, p.graph, t.proof->optimum);
    if (!cover)
        return std::nullopt;
    Solution s;
    s.proven = true;
    s.optimum = s.lowerBound = s.upperBound = t.proof->optimum;
    s.cover = *cover;
    s.seconds = t.proof->seconds;
    return s;
}

void printTest(const ManifestTest& t, const Prepared& p, const Proof& proof)
{
    std::cout << t.name << ": " << sourceName(t) << ", "
              << counted(static_cast<std::size_t>(p.graph.vertexCount), "vertex", "vertices") << ", "
              << counted(p.graph.edges.size(), "edge", "edges") << ", optimum " << proof.optimum << " ("
              << (p.solvedNow ? "solved: " : "proven before: ") << proof.solver << ", " << measuredText(proof.seconds)
              << " s)" << std::endl;
}

// Proves each test that needs it; what the manifest is to say of each.
std::vector<std::optional<Proof>> proveTests(const ManifestSource& source, std::vector<Prepared>& tests,
                                             const PackageArguments& args, ProgressLine& progress)
{
    std::vector<std::optional<Proof>> proofs;
    for (std::size_t i = 0; i < tests.size(); ++i) {
        const ManifestTest& t = source.manifest.tests[i];
        Prepared& p = tests[i];
        const bool current = t.proof && t.proof->sha256 == p.digest;
        if (current)
            p.solution = previousSolution(args.out, t, p);
        if (p.solution) {
            proofs.push_back(t.proof);
            progress.clear();
            printTest(t, p, *t.proof);
            continue;
        }
        progress.show(testStep(source.manifest, i, "solving"));
        const Solution solution = solveVertexCover(p.graph, args.solve);
        progress.clear();
        if (!solution.proven) {
            std::cerr << "vc-jury package: " << t.name << ": " << unprovenText(solution, args.solve.timeLimitSeconds)
                      << "; left out of the package\n";
            proofs.push_back(current ? t.proof : std::nullopt);
            continue;
        }
        if (current && solution.optimum != t.proof->optimum)
            throw std::runtime_error(t.name + ": the manifest says the optimum is " +
                                     std::to_string(t.proof->optimum) + ", but it is " +
                                     std::to_string(solution.optimum) + " for the same input");
        p.solution = solution;
        p.solvedNow = true;
        proofs.push_back(Proof{solution.optimum, std::string(solverName(solution.solvers)), solution.seconds, p.digest});
        printTest(t, p, *proofs.back());
    }
    return proofs;
}

std::vector<PackageTest> packageTests(const Manifest& manifest, const std::vector<Prepared>& tests)
{
    std::vector<PackageTest> out;
    for (std::size_t i = 0; i < tests.size(); ++i) {
        const ManifestTest& t = manifest.tests[i];
        const Prepared& p = tests[i];
        if (!p.solution)
            continue;
        out.push_back({t.name, sourceName(t), p.input,
                       answerText(p.graph, p.solution->optimum),
                       outputText(p.solution->optimum, p.solution->cover), t.sample});
    }
    return out;
}

void replaceOrThrow(const fs::path& file, const std::string& text)
{
    if (!platform::replaceFile(file.string(), text))
        throw std::runtime_error("cannot write the manifest " + file.string());
}

// The manifest the package is made from, with the samples chosen for a
// folder of graphs.
ManifestSource manifestSource(const PackageArguments& args, std::vector<Prepared>& tests, ProgressLine& progress)
{
    ManifestSource source = args.manifest ? readManifestFile(*args.manifest) : manifestOfGraphs(args);
    tests = prepare(source, progress);
    if (!args.manifest) {
        std::vector<Graph> graphs;
        for (const Prepared& p : tests)
            graphs.push_back(p.graph);
        chooseSamples(source.manifest, graphs, args.samples);
        source.text = manifestText(source.manifest);
    }
    return source;
}

int runPackage(const PackageArguments& args)
{
    checkDestination(args.out, onlyAPackage);
    const JudgePrograms programs = judgePrograms(args);
    const std::optional<Typesetter> typesetter =
        args.pdf ? std::optional<Typesetter>(requireTypesetter()) : std::nullopt;
    ProgressLine progress(!args.quiet);
    std::vector<Prepared> tests;
    const ManifestSource source = manifestSource(args, tests, progress);
    const std::vector<std::optional<Proof>> proofs = proveTests(source, tests, args, progress);
    std::vector<std::string> unproven;
    for (std::size_t i = 0; i < tests.size(); ++i)
        if (!tests[i].solution)
            unproven.push_back(source.manifest.tests[i].name);
    // The proofs are facts of the inputs whatever becomes of the package:
    // the manifest keeps them first.
    const std::string manifest = withProofs(source.text, proofs);
    if (args.writeManifest || (args.manifest && manifest != source.text))
        replaceOrThrow(args.writeManifest ? *args.writeManifest : *args.manifest, manifest);
    const std::vector<PackageTest> packaged = packageTests(source.manifest, tests);
    if (packaged.empty()) {
        std::cerr << "vc-jury package: no test is proven; nothing written\n";
        return exit_code::kNotProven;
    }
    const PackageSettings& settings = source.manifest.settings;
    if (args.submissionRuns && !submissionsHold(packaged, settings, programs, progress))
        return exit_code::kFailed;
    if (typesetter)
        progress.show("vc-jury package: typesetting the statement");
    const StatementPdfs pdfs = typesetter ? statementPdfs(*typesetter, packaged, settings) : StatementPdfs{};
    FileTree tree = packageTree(packaged, settings, programs, pdfs);
    tree.push_back({std::string(kPackageManifest), withProofs(source.text, proofs, unproven), {}, false});
    tree.push_back(packageMarker());
    progress.show("vc-jury package: writing " + args.out.string());
    writeTree(args.out, tree, onlyAPackage);
    progress.clear();
    const auto solved = static_cast<std::size_t>(std::ranges::count_if(tests, &Prepared::solvedNow));
    std::cout << args.out.string() << ": " << counted(packaged.size(), "test", "tests") << " (" << solved
              << " solved, " << packaged.size() - solved
              << " proven before); kattis/ and domjudge.zip (DOMjudge and Kattis), check/, cms/, ejudge/, tests/\n";
    if (unproven.empty())
        return exit_code::kDone;
    std::cerr << "vc-jury package: " << counted(unproven.size(), "test", "tests") << " not proven, left out\n";
    return exit_code::kNotProven;
}

// The problem's settings, for a folder of graphs: a manifest states its own.
std::vector<CLI::Option*> addSettingOptions(CLI::App& command, PackageSettings& settings)
{
    const auto rule = [](std::string (*fault)(const std::string&)) { return CLI::Validator(fault, ""); };
    std::vector<std::pair<std::string, std::string>> licenseChoices;
    for (const std::string& license : licenses())
        licenseChoices.emplace_back(license, license);
    std::vector<CLI::Option*> options = {
        command
            .add_option("--name", settings.name,
                        "the task's short name (CMS's task, ejudge's problem); also makes problem.yaml's uuid")
            ->type_name("NAME")
            ->capture_default_str()
            ->check(rule(nameFault)),
        command
            .add_option("--contest-time-limit", settings.timeLimitSeconds,
                        "the contest's time limit a test, written for every judge")
            ->type_name("SECONDS")
            ->capture_default_str()
            ->check(rule(contestTimeLimitFault)),
        addChoice(command, "--license", settings.license, licenseChoices,
                  "problem.yaml's license (unknown if not given)"),
        command
            .add_option("--rights-owner", settings.rightsOwner,
                        "problem.yaml's rights_owner (not written if not given); every --license but unknown and "
                        "public domain wants one")
            ->type_name("TEXT")
            ->check(rule(rightsOwnerFault)),
        command
            .add_option_function<std::string>(
                "--partial-score",
                [&settings](const std::string& text) { settings.partialShareHundredths = *parseShare(text); },
                "a partial answer's share of a test's points, for CMS and ejudge's scoring checker (0 if not "
                "given)")
            ->type_name("SHARE")
            ->check(CLI::Validator(
                [](const std::string& text) {
                    return parseShare(text) ? std::string() : "0 to 1 with at most two decimals, not \"" + text + "\"";
                },
                "")),
    };
    return options;
}

}  // namespace

void addPackageCommand(CLI::App& tool, int& exitCode)
{
    CLI::App* command = tool.add_subcommand(
        "package", "Writes a problem package for every judge from a manifest of the tests (or a folder of graphs), "
                   "solving the tests whose input changed since their proof");
    const auto args = std::make_shared<PackageArguments>();
    args->ownDirectory = defaultProgramDirectory(platform::argument(0));
    CLI::Option* manifest =
        command->add_option("--manifest", args->manifest, "the manifest of the tests; the proofs are written back")
            ->type_name("FILE");
    CLI::Option* graphs =
        command
            ->add_option("--graphs", args->graphs,
                         "graph files, or directories of them (all but .md and .txt files), with shared options")
            ->type_name("DIR|FILE")
            ->excludes(manifest);
    command->add_option("--out", args->out, "the package's directory")->type_name("DIR")->required();
    std::vector<CLI::Option*> shared = {
        command->add_flag("--complement", args->complement, "take the complement of every graph"),
        command->add_option("--weights", args->weights, "unit, a file of N integers, or random:SEED:LO:HI")
            ->type_name("W"),
        command->add_option("--samples", args->samples, "how many of the smallest tests are samples")
            ->type_name("K")
            ->capture_default_str()
            ->check(wholeNumber()),
        command->add_option("--write-manifest", args->writeManifest, "write the manifest made of the graphs")
            ->type_name("FILE"),
    };
    for (CLI::Option* option : addSettingOptions(*command, args->settings))
        shared.push_back(option);
    for (CLI::Option* option : shared)
        option->needs(graphs);
    addSolveOptions(*command, args->solve);
    command->add_flag("--quiet", args->quiet, "no progress line on a terminal");
    command->add_option("--programs", args->programs,
                        "where the judges' programs are (check, check-kattis, ...), and the Windows build with "
                        "check.exe; vc-jury's own directory after those given")
        ->type_name("DIR")
        ->take_all();
    command->add_flag("!--no-pdf", args->pdf, "write the package without the statement's PDFs (no pdflatex)");
    command->add_flag("!--no-submission-runs", args->submissionRuns,
                      "do not compile the submissions and run them on the tests");
    command->callback([args, manifest, graphs, &exitCode] {
        if (manifest->count() + graphs->count() == 0)
            throw CLI::RequiredError("--manifest FILE or --graphs DIR|FILE");
        const std::string& license = args->settings.license;
        switch (rightsFault(args->settings)) {
        case RightsFault::OwnerOfNoLicense:
            throw CLI::ValidationError("--rights-owner", "a license of " + license + " has no rights owner");
        case RightsFault::LicenseWithoutOwner:
            throw CLI::ValidationError("--license", "a license of " + license + " wants --rights-owner");
        case RightsFault::None:
            break;
        }
        exitCode = runPackage(*args);
    });
}

}  // namespace jury
