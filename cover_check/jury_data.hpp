// The instance: the optimal cost, the graph and the vertex weights, read
// either whole from the jury's answer file or from the problem's input
// file with the optimum from the answer file.
#pragma once

#include "check_stream.hpp"
#include "chunked_vertex_list.hpp"
#include "cp866.hpp"
#include "message.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>

// Vertices are numbered from 1 to vertexCount; every table is indexed by
// any positive 16-bit vertex number, and entries past vertexCount stay 0.
inline constexpr std::size_t kTableSize = 32768;

inline constexpr std::int16_t kMax16 = std::numeric_limits<std::int16_t>::max();

inline constexpr Message kBadVertex{u8"Неверный номер вершины "_cp866, "Invalid vertex number "};

extern std::int32_t juryCost;
extern std::int32_t vertexCount;
extern std::array<std::int32_t, kTableSize> weight;

// Each vertex's neighbours, in the order of the answer file. The lists lie
// one after another in adjacencyNodes, each ended by a 0; adjacency[i] is
// where the list of vertex i starts.
extern ChunkedVertexList adjacencyNodes;
extern std::array<ChunkedVertexList::Index, kTableSize> adjacency;

// The edges of the problem's input file as pairs of ends, in file order.
// A graph read from there has only these, and every neighbour list empty.
extern ChunkedVertexList edgeEnds;

// Calls f on every neighbour listed for vertex i, in file order, until f
// returns false.
template <typename F>
void forEachNeighbour(std::int32_t i, F&& f)
{
    adjacencyNodes.scanFrom(adjacency[static_cast<std::size_t>(i)],
                            [&f](std::int16_t v) { return v != 0 && f(v); });
}

// Calls f(u, v) on every edge of the problem's input file, in file order.
template <typename F>
void forEachInputEdge(F&& f)
{
    std::int16_t first = 0;
    bool second = false;
    edgeEnds.forEach([&](std::int16_t v) {
        if (second)
            f(first, v);
        first = v;
        second = !second;
    });
}

// Loads the whole instance from answerFile; any bad token fails the check.
void readJuryData();

// Loads the graph and the weights from inputFile, in the problem's input
// format: N, M, M edges as pairs of vertices, N weights. Any bad token
// fails the check. Nothing after the last weight is read.
void readProblemInput();

// Reads the optimum, the first integer of answerFile, and nothing more.
void readJuryCost();

// Puts the instance back as it is at program start, its lists' memory
// given back, so that a process that hosts the check can read another
// instance: the jury's tool reads two in one run, the fuzz harness one for
// every input.
void forgetJuryData();

// Reads up to max numbers of at most limit into the free space of list
// (and no more than it holds) in one run of plain numbers, and adds the
// first keep(run) of them to it; when the run takes none, the exact reader
// reads one token, which check(x) may refuse, and the list takes it, in a
// new chunk if it must. Returns the numbers read.
template <typename Check, typename Keep>
std::span<const std::int16_t> readInto(ChunkedVertexList& list, CheckStream& file, std::size_t max,
                                       std::int16_t limit, Check check, Keep keep)
{
    const std::span<std::int16_t> room = list.freeSpace();
    const std::size_t got = room.empty() ? 0 : file.readInt16Run(room.data(), std::min(room.size(), max), limit);
    if (got == 0) {
        const std::int16_t x = file.readInt16();
        check(x);
        (void)keep(std::span<const std::int16_t>{&x, 1});  // a token read here is always kept
        list.push(x);
        return {list.freeSpace().data() - 1, 1};
    }
    const std::span<const std::int16_t> run = room.first(got);
    list.commit(keep(run));
    return run;
}

template <typename Check>
std::span<const std::int16_t> readInto(ChunkedVertexList& list, CheckStream& file, std::size_t max,
                                       std::int16_t limit, Check check)
{
    return readInto(list, file, max, limit, check, [](std::span<const std::int16_t> run) { return run.size(); });
}
