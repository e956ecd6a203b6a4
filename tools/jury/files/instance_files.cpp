#include "instance_files.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace jury {

namespace {

void append(std::string& out, std::int64_t value)
{
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

void appendWeights(std::string& out, const Graph& graph)
{
    for (std::size_t i = 0; i < graph.weights.size(); ++i) {
        if (i > 0)
            out += ' ';
        append(out, graph.weights[i]);
    }
    out += '\n';
}

}  // namespace

std::string inputText(const Graph& graph)
{
    std::string out;
    append(out, graph.vertexCount);
    out += ' ';
    append(out, static_cast<std::int64_t>(graph.edges.size()));
    out += '\n';
    for (const auto& [u, v] : graph.edges) {
        append(out, u);
        out += ' ';
        append(out, v);
        out += '\n';
    }
    appendWeights(out, graph);
    return out;
}

std::string answerText(const Graph& graph, std::int64_t optimum)
{
    std::vector<std::vector<int>> neighbours(static_cast<std::size_t>(graph.vertexCount) + 1);
    for (const auto& [u, v] : graph.edges) {
        neighbours[static_cast<std::size_t>(u)].push_back(v);
        neighbours[static_cast<std::size_t>(v)].push_back(u);
    }
    std::string out;
    append(out, optimum);
    out += '\n';
    append(out, graph.vertexCount);
    out += '\n';
    for (std::size_t v = 1; v < neighbours.size(); ++v) {
        std::ranges::sort(neighbours[v]);
        for (const int x : neighbours[v]) {
            append(out, x);
            out += ' ';
        }
        out += "0\n";
    }
    appendWeights(out, graph);
    return out;
}

std::string outputText(std::int64_t optimum, const std::vector<int>& cover)
{
    std::string out;
    append(out, optimum);
    out += '\n';
    for (std::size_t i = 0; i < cover.size(); ++i) {
        if (i > 0)
            out += ' ';
        append(out, cover[i]);
    }
    out += '\n';
    return out;
}

}  // namespace jury
