// vc-jury make: one test with a proven optimum from one graph file.
#include "arguments.hpp"
#include "commands.hpp"
#include "graph.hpp"
#include "instance_files.hpp"
#include "progress_line.hpp"
#include "solver.hpp"

#include <cstdio>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace jury {
namespace {

constexpr int kExitNotProven = 3;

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

std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

MakeArguments parseMakeArguments(std::span<char*> args)
{
    MakeArguments parsed;
    OptionReader options(args);
    while (options.next()) {
        const std::string_view flag = options.name();
        if (flag == "--graph") {
            parsed.graph = options.value();
        } else if (flag == "--format") {
            const std::string name = options.value();
            if (name != "dimacs" && name != "input")
                throw UsageError{"--format is dimacs or input, not \"" + name + "\""};
            parsed.format = name == "dimacs" ? Format::Dimacs : Format::Input;
        } else if (flag == "--complement") {
            parsed.complement = true;
        } else if (flag == "--weights") {
            parsed.weights = options.value();
        } else if (flag == "--out") {
            parsed.out = options.value();
        } else if (flag == "--time-limit") {
            parsed.solve.timeLimitSeconds = parseSeconds(options.value());
        } else if (flag == "--solver") {
            parsed.solve.solver = parseSolver(options.value());
        } else if (flag == "--allow-nonpositive") {
            parsed.allowNonpositive = true;
        } else if (flag == "--verbose") {
            parsed.solve.verbose = true;
        } else if (flag == "--quiet") {
            parsed.quiet = true;
        } else {
            options.unknown();
        }
    }
    if (parsed.graph.empty() || parsed.out.empty())
        throw UsageError{"make needs --graph FILE and --out DIR"};
    return parsed;
}

Graph loadGraph(const MakeArguments& args)
{
    Graph graph = readGraph(args.graph, args.format);
    checkLimits(graph, false);
    if (args.complement)
        graph = complement(graph);
    if (args.weights)
        graph.weights = makeWeights(*args.weights, graph.vertexCount);
    checkLimits(graph, !args.allowNonpositive);
    return graph;
}

}  // namespace

int runMake(std::span<char*> rawArguments)
{
    const MakeArguments args = parseMakeArguments(rawArguments);
    const Graph graph = loadGraph(args);
    ProgressLine progress(!args.quiet);
    SolveOptions solve = args.solve;
    solve.onProgress = progress.callback();
    const Solution solution = solveVertexCover(graph, solve);
    progress.clear();
    if (!solution.proven) {
        std::cerr << "vc-jury make: not proven within " << secondsText(args.solve.timeLimitSeconds)
                  << " s: optimum between " << solution.lowerBound << " and " << solution.upperBound << '\n';
        return kExitNotProven;
    }
    writeFilesTogether(args.out, {{"input.txt", inputText(graph)},
                                  {"answer.txt", answerText(graph, solution.optimum)},
                                  {"output.txt", outputText(solution.optimum, solution.cover)}});
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", solution.seconds);
    std::cout << args.out << ": " << graph.vertexCount << " vertices, " << graph.edges.size() << " edges, optimum "
              << solution.optimum << " (" << solverName(solution.solvers) << ", " << seconds << " s)\n";
    return 0;
}

}  // namespace jury
