// The instance: the optimal cost, the graph and the vertex weights, read
// either whole from the jury's answer file or from the problem's input
// file with the optimum from the answer file.
#pragma once

#include "chunked_vertex_list.hpp"
#include "cp866.hpp"
#include "message.hpp"

#include <array>
#include <cstdint>

// Vertices are numbered from 1 to vertexCount; every table is indexed by
// any positive 16-bit vertex number, and entries past vertexCount stay 0.
inline constexpr std::size_t kTableSize = 32768;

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
