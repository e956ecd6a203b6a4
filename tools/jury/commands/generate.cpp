// vc-jury generate: one seeded instance of a family, written as one file.
#include "arguments.hpp"
#include "commands.hpp"
#include "generate.hpp"
#include "graph.hpp"
#include "instance_files.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace jury {
namespace {

enum class OutputFormat { Input, Dimacs, Pace };

struct GenerateArguments {
    std::string family;
    std::optional<std::uint64_t> seed;
    std::string out;
    OutputFormat format = OutputFormat::Input;
};

std::uint64_t parseSeed(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError{"--seed wants a whole number 0..18446744073709551615, not \"" + std::string(text) + "\""};
    return value;
}

OutputFormat parseOutputFormat(const std::string& name)
{
    if (name == "input")
        return OutputFormat::Input;
    if (name == "dimacs")
        return OutputFormat::Dimacs;
    if (name == "pace")
        return OutputFormat::Pace;
    throw UsageError{"--format is input, dimacs or pace, not \"" + name + "\""};
}

GenerateArguments parseGenerateArguments(std::span<char*> args)
{
    GenerateArguments parsed;
    OptionReader options(args);
    while (options.next()) {
        const std::string_view flag = options.name();
        if (flag == "--seed") {
            parsed.seed = parseSeed(options.value());
        } else if (flag == "--out") {
            parsed.out = options.value();
        } else if (flag == "--format") {
            parsed.format = parseOutputFormat(options.value());
        } else if (!flag.starts_with("--") && parsed.family.empty()) {
            parsed.family = flag;
        } else {
            options.unknown();
        }
    }
    if (parsed.family.empty() || !parsed.seed || parsed.out.empty())
        throw UsageError{"generate needs FAMILY, --seed S and --out FILE"};
    return parsed;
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

}  // namespace

int runGenerate(std::span<char*> rawArguments)
{
    if (rawArguments.size() == 1 && std::string_view(rawArguments[0]) == "--help") {
        std::cout << "families (FAMILY:key=value,...; every key has the default shown):\n" << familyHelp();
        return 0;
    }
    const GenerateArguments args = parseGenerateArguments(rawArguments);
    const FamilySpec spec = parseFamily(args.family);
    const Generated generated = generate(spec, *args.seed);
    const std::string text = fileText(generated.graph, args.format);
    const std::filesystem::path out(args.out);
    writeFilesTogether(out.has_parent_path() ? out.parent_path() : ".", {{out.filename().string(), text}});
    std::cout << args.out << ": " << describe(spec) << " seed " << *args.seed << ", " << generated.graph.vertexCount
              << " vertices, " << generated.graph.edges.size() << " edges";
    if (generated.knownOptimum)
        std::cout << ", optimum " << *generated.knownOptimum;
    std::cout << '\n';
    return 0;
}

}  // namespace jury
