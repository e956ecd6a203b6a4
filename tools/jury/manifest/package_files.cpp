#include "package_files.hpp"

#include "instance_files.hpp"

#include <array>
#include <charconv>
#include <fstream>

namespace jury {

TreeFile packageMarker()
{
    return {std::string(kPackageMarker),
            "A problem package written by vc-jury. vc-jury package replaces this folder whole, with everything "
            "in it.\n",
            {},
            false};
}

std::optional<std::string> readFileBytes(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    std::array<char, 65536> block{};
    while (in.read(block.data(), block.size()) || in.gcount() > 0)
        bytes.append(block.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<int>> parseCoverOutput(std::string_view text, const Graph& graph, std::int64_t optimum)
{
    const std::size_t firstLine = text.find('\n');
    if (firstLine == std::string_view::npos)
        return std::nullopt;
    std::vector<int> cover;
    std::vector<bool> in(static_cast<std::size_t>(graph.vertexCount) + 1, false);
    std::int64_t weight = 0;
    for (std::string_view rest = text.substr(firstLine + 1, text.size() - firstLine - 2); !rest.empty();) {
        int v = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
        if (error != std::errc() || v < 1 || v > graph.vertexCount || (!cover.empty() && v <= cover.back()))
            return std::nullopt;
        in[static_cast<std::size_t>(v)] = true;
        weight += graph.weights[static_cast<std::size_t>(v - 1)];
        cover.push_back(v);
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        if (!rest.empty())
            rest.remove_prefix(1);
    }
    for (const auto& [u, v] : graph.edges)
        if (!in[static_cast<std::size_t>(u)] && !in[static_cast<std::size_t>(v)])
            return std::nullopt;
    // The text must be the tool's own: written again, the same bytes.
    if (weight != optimum || outputText(optimum, cover) != text)
        return std::nullopt;
    return cover;
}

}  // namespace jury
