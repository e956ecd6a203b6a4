// vc-jury make: one test with a proven optimum from one graph file.
#include "commands.hpp"
#include "exit_codes.hpp"
#include "file_tree.hpp"
#include "graph.hpp"
#include "instance_files.hpp"
#include "options.hpp"
#include "progress.hpp"
#include "solve_progress.hpp"
#include "solver.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace jury {
namespace {

struct MakeArguments {
    std::string graph;
    Format format = Format::Sniff;
    bool complement = false;
    std::optional<std::string> weights;
    std::string out;
    SolveOptions solve;
    bool allowNonpositive = false;
    bool quiet = false;  // no progress line on a terminal
};

constexpr std::array<std::string_view, 3> kTestFiles = {"input.txt", "answer.txt", "output.txt"};

// make writes over a test, and only a test: a folder of nothing but its
// three files (some may be missing). Anything else there is refused, since
// the whole folder is replaced.
std::string onlyATest(const std::filesystem::path& folder)
{
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || entry.is_symlink() || std::ranges::find(kTestFiles, name) == kTestFiles.end())
            return folder.string() + " holds " + name + ", which is not one of a test's " +
                   "input.txt, answer.txt and output.txt; nothing written";
    }
    return "";
}

Graph loadGraph(const MakeArguments& args)
{
    Graph graph = readGraph(args.graph, args.format, args.complement);
    checkLimits(graph, false);
    // The test's size as the package's input validator holds it, before a
    // complement takes the memory it needs.
    if (const std::string fault = testSizeFault(graph, args.complement); !fault.empty())
        throw GraphError(args.graph + (args.complement ? ", complemented: " : ": ") + fault);
    if (args.complement)
        graph = complement(graph);
    if (args.weights)
        graph.weights = makeWeights(*args.weights, graph.vertexCount);
    checkLimits(graph, !args.allowNonpositive);
    return graph;
}

int runMake(const MakeArguments& args)
{
    checkDestination(args.out, onlyATest);
    const Graph graph = loadGraph(args);
    ProgressLine progress(!args.quiet);
    SolveOptions solve = args.solve;
    solve.onProgress = showSolving(progress);
    const Solution solution = solveVertexCover(graph, solve);
    progress.clear();
    if (!solution.proven) {
        std::cerr << "vc-jury make: " << unprovenText(solution, args.solve.timeLimitSeconds) << '\n';
        return exit_code::kNotProven;
    }
    writeTree(args.out,
              {{std::string(kTestFiles[0]), inputText(graph), {}, false},
               {std::string(kTestFiles[1]), answerText(graph, solution.optimum), {}, false},
               {std::string(kTestFiles[2]), outputText(solution.optimum, solution.cover), {}, false}},
              onlyATest);
    std::cout << args.out << ": " << counted(static_cast<std::size_t>(graph.vertexCount), "vertex", "vertices")
              << ", " << counted(graph.edges.size(), "edge", "edges") << ", optimum " << solution.optimum << " ("
              << solverName(solution.solvers) << ", " << measuredText(solution.seconds) << " s)\n";
    return exit_code::kDone;
}

}  // namespace

void addMakeCommand(CLI::App& tool, int& exitCode)
{
    CLI::App* command = tool.add_subcommand("make", "Solves one graph exactly and writes its test: input.txt, "
                                                    "answer.txt and output.txt");
    const auto args = std::make_shared<MakeArguments>();
    command->add_option("--graph", args->graph, "the graph: DIMACS, PACE or the problem's input format, maybe gzipped")
        ->type_name("FILE")
        ->required();
    addChoice(*command, "--format", args->format,
              {{"dimacs", Format::Dimacs}, {"pace", Format::Pace}, {"input", Format::Input}},
              "the graph's format; sniffed from its first token if not given");
    command->add_flag("--complement", args->complement, "take the complement graph");
    command->add_option("--weights", args->weights, "unit, a file of N integers, or random:SEED:LO:HI")
        ->type_name("W");
    command->add_option("--out", args->out, "the test's directory")->type_name("DIR")->required();
    addSolveOptions(*command, args->solve);
    command->add_flag("--allow-nonpositive", args->allowNonpositive, "allow weights below 1");
    command->add_flag("--verbose", args->solve.verbose, "show the solvers' own logs");
    command->add_flag("--quiet", args->quiet, "no progress line on a terminal");
    command->callback([args, &exitCode] { exitCode = runMake(*args); });
}

}  // namespace jury
