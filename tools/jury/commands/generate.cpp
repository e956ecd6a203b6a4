// vc-jury generate: one seeded instance of a family, written as one file.
#include "commands.hpp"
#include "exit_codes.hpp"
#include "file_tree.hpp"
#include "generate.hpp"
#include "graph.hpp"
#include "instance_files.hpp"
#include "options.hpp"

#include <CLI/Validators.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

namespace jury {
namespace {

enum class OutputFormat { Input, Dimacs, Pace };

struct GenerateArguments {
    std::string family;
    std::uint64_t seed = 0;
    std::string out;
    OutputFormat format = OutputFormat::Input;
};

std::optional<std::uint64_t> seedOf(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// DIMACS or PACE text; neither carries weights.
std::string edgeListText(const Graph& graph, OutputFormat format)
{
    const bool dimacs = format == OutputFormat::Dimacs;
    std::string out = std::string(dimacs ? "p edge " : "p td ") + std::to_string(graph.vertexCount) + ' ' +
                      std::to_string(graph.edges.size()) + '\n';
    for (const auto& [u, v] : graph.edges)
        out += (dimacs ? "e " : "") + std::to_string(u) + ' ' + std::to_string(v) + '\n';
    return out;
}

std::string fileText(const Graph& graph, OutputFormat format)
{
    if (format == OutputFormat::Input)
        return inputText(graph);
    if (!std::ranges::all_of(graph.weights, [](std::int64_t w) { return w == 1; }))
        throw GraphError("the instance has weights other than 1, which only the input format carries");
    return edgeListText(graph, format);
}

int runGenerate(const GenerateArguments& args)
{
    const FamilySpec spec = parseFamily(args.family);
    const Generated generated = generate(spec, args.seed);
    const std::string text = fileText(generated.graph, args.format);
    writeFile(args.out, text);
    std::cout << args.out << ": " << describe(spec) << " seed " << args.seed << ", "
              << counted(static_cast<std::size_t>(generated.graph.vertexCount), "vertex", "vertices") << ", "
              << counted(generated.graph.edges.size(), "edge", "edges");
    if (generated.knownOptimum)
        std::cout << ", optimum " << *generated.knownOptimum;
    std::cout << '\n';
    return exit_code::kDone;
}

}  // namespace

void addGenerateCommand(CLI::App& tool, int& exitCode)
{
    CLI::App* command = tool.add_subcommand("generate", "Writes one instance of a family, the same bytes for the "
                                                        "same family, parameters and seed");
    const auto args = std::make_shared<GenerateArguments>();
    command->add_option("family", args->family, "the family and its parameters: FAMILY or FAMILY:key=value,...")
        ->type_name("FAMILY")
        ->required();
    const auto seedFault = [](const std::string& text) {
        return seedOf(text) ? std::string() : "a whole number 0..18446744073709551615, not \"" + text + "\"";
    };
    command->add_option_function<std::string>("--seed", [args](const std::string& text) { args->seed = *seedOf(text); },
                                               "the seed every number is drawn from")
        ->type_name("S")
        ->required()
        ->check(CLI::Validator(seedFault, ""));
    command->add_option("--out", args->out, "the file to write")->type_name("FILE")->required();
    addChoice(*command, "--format", args->format,
              {{"input", OutputFormat::Input}, {"dimacs", OutputFormat::Dimacs}, {"pace", OutputFormat::Pace}},
              "the file's format: the problem's input format (the default, with the weights), or for unit weights "
              "DIMACS or PACE");
    command->footer("Families (every key has the default shown):\n" + familyHelp());
    command->callback([args, &exitCode] { exitCode = runGenerate(*args); });
}

}  // namespace jury
