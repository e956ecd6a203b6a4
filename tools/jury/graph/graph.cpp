#include "graph.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <numeric>
#include <optional>

namespace jury {

namespace {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The blank-separated words of one line (CR already removed).
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// A whole decimal integer with an optional sign, or nothing.
std::optional<std::int64_t> parseInteger(std::string_view token)
{
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (token.empty() || error != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    return value;
}

[[noreturn]] void failAt(std::size_t line, const std::string& what)
{
    throw GraphError("line " + std::to_string(line) + ": " + what);
}

std::int64_t integerAt(std::string_view token, std::size_t line)
{
    const auto value = parseInteger(token);
    if (!value)
        failAt(line, "\"" + std::string(token) + "\" is not an integer");
    return *value;
}

int vertexAt(std::string_view token, int vertexCount, std::size_t line)
{
    const std::int64_t v = integerAt(token, line);
    if (v < 1 || v > vertexCount)
        failAt(line, "vertex " + std::to_string(v) + " outside 1.." + std::to_string(vertexCount));
    return static_cast<int>(v);
}

std::pair<int, int> edgeAt(std::string_view a, std::string_view b, int vertexCount, std::size_t line)
{
    const int u = vertexAt(a, vertexCount, line);
    const int v = vertexAt(b, vertexCount, line);
    if (u == v)
        failAt(line, "loop at vertex " + std::to_string(u));
    return {std::min(u, v), std::max(u, v)};
}

// The p line's vertex count.
int problemLine(const std::vector<std::string_view>& w, std::size_t line)
{
    if (w.size() != 4 || (w[1] != "edge" && w[1] != "col"))
        failAt(line, "expected \"p edge N M\"");
    const std::int64_t n = integerAt(w[2], line);
    const std::int64_t m = integerAt(w[3], line);
    if (n < 0 || m < 0)
        failAt(line, "negative vertex or edge count");
    if (n > std::numeric_limits<int>::max())
        failAt(line, "vertex count " + std::to_string(n) + " too large");
    return static_cast<int>(n);
}

// Blank-separated tokens of a whole file with the line each starts on.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}

    // The next token; "" at the end, where line() stays the last token's.
    std::string_view next()
    {
        std::size_t lineEnds = 0;
        while (pos_ < text_.size() && isBlank(text_[pos_]))
            lineEnds += text_[pos_++] == '\n' ? 1U : 0U;
        if (pos_ < text_.size())
            line_ += lineEnds;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !isBlank(text_[pos_]))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }
    [[nodiscard]] std::size_t line() const { return line_; }

    std::int64_t integer(std::string_view what)
    {
        const std::string_view token = next();
        if (token.empty())
            failAt(line_, "the file ends where " + std::string(what) + " should be");
        return integerAt(token, line_);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

std::int64_t inRange(std::int64_t value, std::int64_t lo, std::int64_t hi, const char* what, std::size_t line)
{
    if (value < lo || value > hi)
        failAt(line, std::string(what) + " " + std::to_string(value) + " outside " + std::to_string(lo) + ".." +
                         std::to_string(hi));
    return value;
}

std::string inflateGzip(std::string_view packed)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw GraphError("zlib: cannot start inflating");
    std::string out;
    std::array<char, 1 << 16> buffer{};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status != Z_STREAM_END || stream.avail_in > 0) {
        if (status == Z_STREAM_END && inflateReset(&stream) != Z_OK)  // a further gzip member
            break;
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&stream);
            throw GraphError("damaged gzip data");
        }
        out.append(buffer.data(), buffer.size() - stream.avail_out);
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            inflateEnd(&stream);
            throw GraphError("gzip data ends early");
        }
    }
    inflateEnd(&stream);
    return out;
}

}  // namespace

void normalizeEdges(Graph& graph)
{
    for (auto& [u, v] : graph.edges)
        if (u > v)
            std::swap(u, v);
    std::ranges::sort(graph.edges);
    const auto repeats = std::ranges::unique(graph.edges);
    graph.edges.erase(repeats.begin(), repeats.end());
}

Graph parseDimacs(std::string_view text)
{
    Graph graph;
    bool seenProblem = false;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const auto w = words(line);
        if (w.empty() || w[0] == "c")
            continue;
        if (w[0] == "p") {
            if (seenProblem)
                failAt(lineNumber, "a second p line");
            graph.vertexCount = problemLine(w, lineNumber);
            seenProblem = true;
        } else if (w[0] == "e") {
            if (!seenProblem)
                failAt(lineNumber, "an edge before the p line");
            if (w.size() != 3)
                failAt(lineNumber, "expected \"e u v\"");
            graph.edges.push_back(edgeAt(w[1], w[2], graph.vertexCount, lineNumber));
        } else {
            failAt(lineNumber, "unknown line \"" + std::string(w[0]) + "\"");
        }
    }
    if (!seenProblem)
        throw GraphError("no p line");
    normalizeEdges(graph);
    graph.weights.assign(static_cast<std::size_t>(graph.vertexCount), 1);
    return graph;
}

Graph parseInput(std::string_view text)
{
    Tokens tokens(text);
    Graph graph;
    const std::int64_t n = tokens.integer("the vertex count");
    graph.vertexCount = static_cast<int>(inRange(n, 0, kMaxVertices, "vertex count", tokens.line()));
    const std::int64_t m = tokens.integer("the edge count");
    inRange(m, 0, std::numeric_limits<std::int32_t>::max(), "edge count", tokens.line());
    graph.edges.reserve(static_cast<std::size_t>(std::min<std::int64_t>(m, static_cast<std::int64_t>(text.size()))));
    for (std::int64_t i = 0; i < m; ++i) {
        const std::string_view a = tokens.next();
        const std::string_view b = tokens.next();
        if (b.empty())
            failAt(tokens.line(), "the file ends inside the edges");
        graph.edges.push_back(edgeAt(a, b, graph.vertexCount, tokens.line()));
    }
    for (int i = 0; i < graph.vertexCount; ++i)
        graph.weights.push_back(inRange(tokens.integer("a weight"), kMinWeight, kMaxWeight, "weight", tokens.line()));
    if (!tokens.next().empty())
        failAt(tokens.line(), "more after the last weight");
    normalizeEdges(graph);
    return graph;
}

Graph parseGraph(std::string_view text, Format format)
{
    if (format == Format::Sniff) {
        const auto first = std::ranges::find_if_not(text, isBlank);
        const bool letter = first != text.end() && ((*first >= 'a' && *first <= 'z') || (*first >= 'A' && *first <= 'Z'));
        format = letter ? Format::Dimacs : Format::Input;
    }
    return format == Format::Dimacs ? parseDimacs(text) : parseInput(text);
}

std::string readGraphBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw GraphError("cannot open " + path);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw GraphError("cannot read " + path);
    const bool gzip = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
                      static_cast<unsigned char>(bytes[1]) == 0x8B;
    return gzip ? inflateGzip(bytes) : bytes;
}

Graph readGraph(const std::string& path, Format format)
{
    const std::string bytes = readGraphBytes(path);
    try {
        return parseGraph(bytes, format);
    } catch (const GraphError& e) {
        throw GraphError(path + ": " + e.what());
    }
}

Graph complement(const Graph& graph)
{
    const auto n = static_cast<std::size_t>(graph.vertexCount);
    std::vector<std::vector<bool>> adjacent(n + 1, std::vector<bool>(n + 1, false));
    for (const auto& [u, v] : graph.edges)
        adjacent[static_cast<std::size_t>(u)][static_cast<std::size_t>(v)] = true;
    Graph out{graph.vertexCount, {}, graph.weights};
    const std::size_t pairs = n * (n - std::min<std::size_t>(n, 1)) / 2;
    out.edges.reserve(pairs - std::min(pairs, graph.edges.size()));
    for (int u = 1; u <= graph.vertexCount; ++u)
        for (int v = u + 1; v <= graph.vertexCount; ++v)
            if (!adjacent[static_cast<std::size_t>(u)][static_cast<std::size_t>(v)])
                out.edges.emplace_back(u, v);
    return out;
}

std::uint64_t SplitMix64::next()
{
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::int64_t SplitMix64::between(std::int64_t lo, std::int64_t hi)
{
    const auto span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
    const std::uint64_t offset = span == 0 ? next() : next() % span;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + offset);
}

namespace {

std::vector<std::int64_t> randomWeights(std::string_view spec, int vertexCount)
{
    // random:SEED:LO:HI
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t colon = spec.find(':', start);
        parts.push_back(spec.substr(start, colon - start));
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    const auto fail = [spec]() {
        return GraphError("weights \"" + std::string(spec) + "\": expected random:SEED:LO:HI with LO <= HI");
    };
    if (parts.size() != 4)
        throw fail();
    std::uint64_t seed = 0;
    const auto [seedEnd, seedError] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), seed);
    const auto lo = parseInteger(parts[2]);
    const auto hi = parseInteger(parts[3]);
    if (seedError != std::errc() || seedEnd != parts[1].data() + parts[1].size() || !lo || !hi || *lo > *hi)
        throw fail();
    SplitMix64 generator(seed);
    std::vector<std::int64_t> weights(static_cast<std::size_t>(vertexCount));
    for (auto& w : weights)
        w = generator.between(*lo, *hi);
    return weights;
}

std::vector<std::int64_t> weightsFile(const std::string& path, int vertexCount)
{
    const std::string bytes = readGraphBytes(path);
    Tokens tokens(bytes);
    std::vector<std::int64_t> weights;
    try {
        for (int i = 0; i < vertexCount; ++i)
            weights.push_back(tokens.integer("a weight"));
        if (!tokens.next().empty())
            failAt(tokens.line(), "more than " + std::to_string(vertexCount) + " weights");
    } catch (const GraphError& e) {
        throw GraphError(path + ": " + e.what());
    }
    return weights;
}

}  // namespace

std::vector<std::int64_t> makeWeights(std::string_view spec, int vertexCount)
{
    if (spec == "unit")
        return std::vector<std::int64_t>(static_cast<std::size_t>(vertexCount), 1);
    if (spec.starts_with("random:"))
        return randomWeights(spec, vertexCount);
    return weightsFile(std::string(spec), vertexCount);
}

void checkLimits(const Graph& graph, bool positiveOnly)
{
    if (graph.vertexCount > kMaxVertices)
        throw GraphError(std::to_string(graph.vertexCount) + " vertices: the check reads at most " +
                         std::to_string(kMaxVertices));
    const std::int64_t lowest = positiveOnly ? 1 : kMinWeight;
    for (std::size_t i = 0; i < graph.weights.size(); ++i) {
        const std::int64_t w = graph.weights[i];
        if (w < lowest || w > kMaxWeight)
            throw GraphError("vertex " + std::to_string(i + 1) + " weighs " + std::to_string(w) + ": weights must lie in " +
                             std::to_string(lowest) + ".." + std::to_string(kMaxWeight) +
                             (positiveOnly && w < 1 ? " (--allow-nonpositive admits 0 and below)" : ""));
    }
}

std::int64_t totalWeight(const Graph& graph)
{
    return std::accumulate(graph.weights.begin(), graph.weights.end(), std::int64_t{0});
}

}  // namespace jury
