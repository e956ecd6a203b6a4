// vc-jury verify: the jury's files of a test checked against each other
// and against an optimum solved again, with the check's own readers.
//
// The files are read by the checking library itself, in this process, so
// that a file passes here exactly when the check can read it. The library
// ends the process at the first bad token through finish(); the reporter
// below turns that into this tool's message and exit code.
#include "check_stream.hpp"
#include "commands.hpp"
#include "exit_codes.hpp"
#include "graph.hpp"
#include "jury_data.hpp"
#include "memory.hpp"
#include "options.hpp"
#include "output_check.hpp"
#include "platform.hpp"
#include "solver.hpp"
#include "utf8_text.hpp"
#include "verdict.hpp"

#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace jury {
namespace {

struct VerifyArguments {
    std::string package;
    std::string input;
    std::string answer;
    std::optional<std::string> output;
    bool allowNonpositive = false;
    bool quiet = false;  // no progress line for --package
    ProgramDirectories programs;  // the build a package's programs must be, for --package
    SolveOptions solve;
};

// What is being checked when the library ends the run, for its message.
enum class Stage { Input, Answer, Output };
Stage stage = Stage::Input;
// The line that says all holds, once the output too is accepted.
std::string allHolds;

[[noreturn]] void fail(const std::string& message, int exitCode = exit_code::kFailed)
{
    std::cerr << "vc-jury verify: " << message << '\n';
    platform::exitProcess(exitCode);
}

std::string utf8(std::string_view cp866Text) { return std::string(Utf8Text().line(cp866Text).view()); }

// The library's finish() comes here. Reading the jury's files, any end is
// a fault of theirs; checking the output, only an accepted answer passes.
int reportVerification(Outcome& outcome)
{
    const std::string comment = utf8(outcome.comment);
    if (stage == Stage::Output) {
        if (outcome.verdict == Verdict::Ok) {
            std::cout << allHolds << std::flush;
            return 0;
        }
        std::cerr << "vc-jury verify: the check does not accept the output file: " << verdictCode(outcome.verdict)
                  << (comment.empty() ? "" : ": ") << comment << '\n';
        return exit_code::kFailed;
    }
    std::cerr << "vc-jury verify: " << comment << '\n';
    return exit_code::kFailed;
}

// The graph the check now holds: from the neighbour lists of an answer
// file and the edge pairs of an input file alike.
Graph graphInTheCheck()
{
    Graph graph;
    graph.vertexCount = vertexCount < 0 ? 0 : vertexCount;
    for (int i = 1; i <= graph.vertexCount; ++i) {
        forEachNeighbour(i, [&](std::int16_t v) {
            graph.edges.emplace_back(i, v);
            return true;
        });
        graph.weights.push_back(weight[static_cast<std::size_t>(i)]);
    }
    forEachInputEdge([&graph](std::int16_t u, std::int16_t v) { graph.edges.emplace_back(u, v); });
    normalizeEdges(graph);
    return graph;
}

std::string edgeText(std::pair<int, int> e) { return std::to_string(e.first) + "-" + std::to_string(e.second); }

// The first edge of one graph that the other lacks.
std::optional<std::pair<int, int>> firstEdgeMissing(const Graph& from, const Graph& in)
{
    const std::set<std::pair<int, int>> edges(in.edges.begin(), in.edges.end());
    for (const auto& e : from.edges)
        if (!edges.contains(e))
            return e;
    return std::nullopt;
}

void compareGraphs(const VerifyArguments& args, const Graph& input, const Graph& answer)
{
    if (input.vertexCount != answer.vertexCount)
        fail(args.input + " has " + counted(static_cast<std::size_t>(input.vertexCount), "vertex", "vertices") +
             ", " + args.answer + " " + std::to_string(answer.vertexCount));
    if (const auto e = firstEdgeMissing(input, answer))
        fail("edge " + edgeText(*e) + " of " + args.input + " is not in " + args.answer);
    if (const auto e = firstEdgeMissing(answer, input))
        fail("edge " + edgeText(*e) + " of " + args.answer + " is not in " + args.input);
    for (int i = 0; i < input.vertexCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (input.weights[k] != answer.weights[k])
            fail("vertex " + std::to_string(i + 1) + " weighs " + std::to_string(input.weights[k]) + " in " +
                 args.input + " but " + std::to_string(answer.weights[k]) + " in " + args.answer);
        if (input.weights[k] < 1 && !args.allowNonpositive)
            fail("vertex " + std::to_string(i + 1) + " weighs " + std::to_string(input.weights[k]) +
                 " (below 1: almost always a mistake; --allow-nonpositive allows it)");
    }
}

// The check accepts loops, and a loop at v is covered by v alone; the
// solver takes no loops. So each vertex with a loop is put in the cover
// first: its weight counted here, its edges dropped, and the vertex left
// in the graph at weight 0, which the solver's reductions take for nothing.
struct LoopsTaken {
    Graph rest;
    std::int64_t weight = 0;
};

LoopsTaken takeLoops(const Graph& graph)
{
    LoopsTaken taken{graph, 0};
    std::vector<bool> looped(static_cast<std::size_t>(graph.vertexCount) + 1, false);
    for (const auto& [u, v] : graph.edges)
        if (u == v)
            looped[static_cast<std::size_t>(u)] = true;
    std::erase_if(taken.rest.edges, [&](const std::pair<int, int>& e) {
        return looped[static_cast<std::size_t>(e.first)] || looped[static_cast<std::size_t>(e.second)];
    });
    for (std::size_t v = 1; v < looped.size(); ++v)
        if (looped[v]) {
            taken.weight += graph.weights[v - 1];
            taken.rest.weights[v - 1] = 0;
        }
    return taken;
}

void checkOptimum(const VerifyArguments& args, const Graph& graph)
{
    const LoopsTaken loops = takeLoops(graph);
    const Solution solution = solveVertexCover(loops.rest, args.solve);
    if (!solution.proven)
        fail("the optimum could not be proven within " + limitText(args.solve.timeLimitSeconds) +
                 " s: it lies between " + std::to_string(loops.weight + solution.lowerBound) + " and " +
                 std::to_string(loops.weight + solution.upperBound) + "; " + args.answer + " says " +
                 std::to_string(juryCost),
             exit_code::kNotProven);
    const std::int64_t optimum = loops.weight + solution.optimum;
    if (optimum != juryCost)
        fail(args.answer + " says the optimum is " + std::to_string(juryCost) + ", but it is " +
             std::to_string(optimum));
}

// The tool speaks English, like the rest of its messages, unless the front
// ends' variable asks for Russian; a value that names no language is
// refused, as the front ends refuse it.
Language chosenLanguage()
{
    const std::optional<std::string_view> name = platform::environment("VC_CHECK_LANG");
    if (!name || *name == "en")
        return Language::English;
    if (*name == "ru")
        return Language::Russian;
    fail("VC_CHECK_LANG=" + std::string(*name) + " names no language: en or ru", exit_code::kRefused);
}

int runVerify(const VerifyArguments& args)
{
    reporter = reportVerification;
    installOutOfMemoryHandler();
    language = chosenLanguage();

    stage = Stage::Input;
    inputFile.open(args.input.c_str(), args.input, StreamRole::Input);
    readProblemInput();
    if (!inputFile.atEndAfterBlanks())
        fail(args.input + ": more than the weights");
    const Graph input = graphInTheCheck();
    forgetJuryData();

    stage = Stage::Answer;
    answerFile.open(args.answer.c_str(), args.answer, StreamRole::Answer);
    readJuryData();
    const Graph answer = graphInTheCheck();

    compareGraphs(args, input, answer);
    checkOptimum(args, answer);

    allHolds = "vc-jury verify: " + args.input + ", " + args.answer + (args.output ? ", " + *args.output : "") +
               ": all holds (" + counted(static_cast<std::size_t>(answer.vertexCount), "vertex", "vertices") + ", " +
               counted(answer.edges.size(), "edge", "edges") + ", optimum " + std::to_string(juryCost) + ")\n";
    if (args.output) {
        stage = Stage::Output;
        outputFile.open(args.output->c_str(), *args.output, StreamRole::Output);
        judgeAnswer();  // ends the process through reportVerification
    }
    std::cout << allHolds;
    return exit_code::kDone;
}

}  // namespace

void addVerifyCommand(CLI::App& tool, int& exitCode)
{
    CLI::App* command = tool.add_subcommand(
        "verify", "Checks a test's files against each other and an optimum solved again, with the check's readers");
    const auto args = std::make_shared<VerifyArguments>();
    CLI::Option* package =
        command->add_option("--package", args->package, "a whole package: every test of every judge's layout")
            ->type_name("DIR");
    const std::vector<CLI::Option*> test = {
        command->add_option("--input", args->input, "the problem's input file")->type_name("FILE"),
        command->add_option("--answer", args->answer, "the check's answer file")->type_name("FILE"),
        command->add_option("--output", args->output, "an output the check must accept")->type_name("FILE"),
        command->add_flag("--allow-nonpositive", args->allowNonpositive, "allow weights below 1"),
    };
    for (CLI::Option* option : test)
        option->excludes(package);
    command->add_flag("--quiet", args->quiet, "no progress line on a terminal")->needs(package);
    addProgramsOption(*command, args->programs)->needs(package);
    addSolveOptions(*command, args->solve);
    command->callback([args, &exitCode] {
        if (!args->package.empty())
            exitCode = verifyPackage(args->package, args->programs, args->solve, !args->quiet);
        else if (args->input.empty() || args->answer.empty())
            throw CLI::RequiredError("--input FILE and --answer FILE, or --package DIR,");
        else
            exitCode = runVerify(*args);
    });
}

}  // namespace jury
