// vc-jury package: a whole problem from a set of graphs, ready for every
// judge: the three files of each test, a Kattis problem package (which
// DOMjudge imports), the layout of judges that call check directly, and a
// CMS task folder.
#include "arguments.hpp"
#include "commands.hpp"
#include "graph.hpp"
#include "instance_files.hpp"
#include "package_layout.hpp"
#include "platform.hpp"
#include "solver.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace jury {
namespace {

namespace fs = std::filesystem;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNotProven = 3;

struct PackageArguments {
    std::vector<fs::path> graphs;
    fs::path out;
    bool complement = false;
    std::optional<std::string> weights;
    SolveOptions solve;
    int samples = 1;
    fs::path programs;  // where check, check-kattis and check-input are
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

PackageArguments parseArguments(std::span<char*> arguments, const char* argv0)
{
    PackageArguments args;
    args.programs = defaultProgramDirectory(argv0);
    OptionReader options(arguments);
    while (options.next()) {
        const std::string_view name = options.name();
        if (name == "--graphs") {
            for (const fs::path path : options.values()) {
                if (!fs::is_directory(path)) {
                    args.graphs.push_back(path);
                    continue;
                }
                const std::vector<fs::path> found = graphFilesIn(path);
                args.graphs.insert(args.graphs.end(), found.begin(), found.end());
            }
        } else if (name == "--out") {
            args.out = options.value();
        } else if (name == "--complement") {
            args.complement = true;
        } else if (name == "--weights") {
            args.weights = options.value();
        } else if (name == "--time-limit") {
            args.solve.timeLimitSeconds = parseSeconds(options.value());
        } else if (name == "--samples") {
            args.samples = parseCount(name, options.value());
        } else if (name == "--programs") {
            args.programs = options.value();
        } else {
            options.unknown();
        }
    }
    if (args.graphs.empty() || args.out.empty())
        throw UsageError{"package needs --graphs DIR|FILES... and --out DIR"};
    return args;
}

std::string testName(std::size_t index)
{
    char name[16];
    std::snprintf(name, sizeof name, "%02zu", index + 1);
    return name;
}

// A program built beside vc-jury, installed with or without its prefix.
fs::path program(const PackageArguments& args, const std::string& name)
{
    for (const std::string& candidate : {name, "vc-" + name})
        if (fs::exists(args.programs / candidate))
            return args.programs / candidate;
    throw std::runtime_error("no " + name + " in " + args.programs.string() + " (--programs DIR names it)");
}

Test makeTest(const PackageArguments& args, const fs::path& source, std::size_t index)
{
    Test test{testName(index), source.filename().string(), readGraph(source.string(), Format::Sniff), {}};
    checkLimits(test.graph, false);
    if (args.complement)
        test.graph = complement(test.graph);
    if (args.weights)
        test.graph.weights = makeWeights(*args.weights, test.graph.vertexCount);
    checkLimits(test.graph, true);
    test.solution = solveVertexCover(test.graph, args.solve);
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
    return {program(args, "check"), program(args, "check-kattis"), program(args, "check-cms"),
            program(args, "check-ejudge"), program(args, "check-input"), {}};
}

}  // namespace

int runPackage(std::span<char*> arguments)
{
    PackageArguments args;
    try {
        args = parseArguments(arguments, platform::argument(0));
    } catch (const UsageError& e) {
        std::cerr << "vc-jury package: " << e.message << "\n"
                  << "usage: vc-jury package --graphs DIR|FILES... --out DIR [--complement] [--weights W]\n"
                  << "                       [--time-limit SECONDS] [--samples K] [--programs DIR]\n";
        return kExitUsage;
    }
    // Every optimum is proven before anything is written.
    std::vector<Test> tests;
    for (std::size_t i = 0; i < args.graphs.size(); ++i) {
        tests.push_back(makeTest(args, args.graphs[i], i));
        const Test& t = tests.back();
        if (!t.solution.proven) {
            std::cerr << "vc-jury package: " << t.source << ": not proven within " << args.solve.timeLimitSeconds
                      << " s: optimum between " << t.solution.lowerBound << " and " << t.solution.upperBound
                      << "; nothing written\n";
            return kExitNotProven;
        }
        std::printf("%s: %s, %d vertices, %zu edges, optimum %lld (%s, %.2f s)\n", t.name.c_str(), t.source.c_str(),
                    t.graph.vertexCount, t.graph.edges.size(), static_cast<long long>(t.solution.optimum),
                    std::string(solverName(t.solution.solvers)).c_str(), t.solution.seconds);
    }
    try {
        const JudgePrograms programs = judgePrograms(args);
        writeTree(args.out, packageTree(packageTests(tests, chooseSamples(tests, args.samples)), PackageSettings{},
                                        programs));
    } catch (const std::exception& e) {
        std::cerr << "vc-jury package: " << e.what() << '\n';
        return kExitFailure;
    }
    std::printf("%s: %zu tests; kattis/ (DOMjudge and Kattis), check/, cms/, tests/\n", args.out.string().c_str(),
                tests.size());
    return 0;
}

}  // namespace jury
