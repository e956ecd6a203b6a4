// The jury's graph: vertices 1..vertexCount, undirected edges and a weight
// per vertex, read from a DIMACS or PACE file or a file in the problem's
// input format, and the checks that keep it within what the check can read.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jury {

struct Graph {
    int vertexCount = 0;
    // Each edge once, as (u, v) with 1 <= u < v <= vertexCount, sorted.
    std::vector<std::pair<int, int>> edges;
    // weights[i] is the weight of vertex i + 1.
    std::vector<std::int64_t> weights;

    friend bool operator==(const Graph&, const Graph&) = default;
};

// A file or an argument the tool refuses; the message says why (and for a
// file, on which line).
class GraphError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest vertex count and the weight range the check can read.
inline constexpr int kMaxVertices = 32767;
inline constexpr std::int64_t kMinWeight = -32768;
inline constexpr std::int64_t kMaxWeight = 32767;

enum class Format { Sniff, Dimacs, Pace, Input };

// Sorts the edges, makes each (min, max) and drops repeats. Loops and
// vertices outside 1..vertexCount must have been refused already.
void normalizeEdges(Graph& graph);

// DIMACS text: `c` comment lines, one `p edge N M` (or `p col N M`) line,
// then exactly M `e u v` lines; CR LF or LF line ends, a CR nowhere else.
// Numbers are the check's integers: one sign at most, then digits. Weights
// are all 1.
Graph parseDimacs(std::string_view text);
// PACE's graph format: `c` comment lines, one `p td N M` (or `p vc N M`)
// line, then exactly M `u v` lines, with the strictness of DIMACS. Weights
// are all 1.
Graph parsePace(std::string_view text);
// The problem's input format: N M, M pairs of vertices, N weights, tokens
// separated by blanks, tabs, CR and LF.
Graph parseInput(std::string_view text);
// With Sniff: the input format when the first token starts with a digit,
// else PACE when the first line that is not a comment is `p td ...`, else
// DIMACS.
Graph parseGraph(std::string_view text, Format format);

// Every byte of the file, inflated with zlib when it is gzip compressed,
// read for a test of the graph or (complement) of its complement. Read
// block by block and refused (GraphError, naming the file) once it is
// longer than the text of the edge lines its first lines declare, each at
// its longest, and a mebibyte for comments; at most, for a test of the
// graph, every edge a test may have (kMaxInputEdges) listed from both ends,
// and for its complement every pair from both ends. Past that mebibyte, a
// file whose declared counts can make no test is refused at once. Refused
// too: a missing file, a directory, damaged gzip data, bytes after the end
// of the gzip data.
std::string readGraphBytes(const std::string& path, bool complement = false);
Graph readGraph(const std::string& path, Format format, bool complement = false);

// u-v is an edge of the result exactly when u != v and u-v is no edge of
// the graph. Weights are kept.
Graph complement(const Graph& graph);

// The weights a spec names: `unit`, `random:SEED:LO:HI` (the same numbers
// on every machine), or else the name of a file of vertexCount integers.
std::vector<std::int64_t> makeWeights(std::string_view spec, int vertexCount);

// splitmix64: a small generator whose output is fixed by its seed alone.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform enough for weights: lo + next() mod (hi - lo + 1).
    std::int64_t between(std::int64_t lo, std::int64_t hi);

private:
    std::uint64_t state_;
};

// Refuses a graph the check cannot read: more than kMaxVertices vertices,
// or a weight outside kMinWeight..kMaxWeight; with positiveOnly, also a
// weight below 1.
void checkLimits(const Graph& graph, bool positiveOnly);

// The problem's input format (judges/kattis/INPUT_FORMAT.md), to which the
// package's input validator, check-input, holds every test: at least one
// vertex, at most kMaxInputEdges edges, every weight 1..kMaxWeight, no loop
// and no edge twice.
inline constexpr std::int64_t kMaxInputEdges = 1'000'000;

// Why the validator refuses a test of so many vertices and edges; empty
// when it takes them.
std::string inputSizeFault(std::int64_t vertices, std::int64_t edges);
// Why the validator refuses the test made of the graph, or of its
// complement, by their sizes alone: counted before a complement takes
// the memory it needs; empty when it takes it.
std::string testSizeFault(const Graph& graph, bool complement);
// Why the validator refuses the graph as a test; empty when it takes it.
// A Graph holds no loop and no edge twice, so its size and weights decide.
std::string inputFormatFault(const Graph& graph);

std::int64_t totalWeight(const Graph& graph);

}  // namespace jury
