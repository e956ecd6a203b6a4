// The jury's instance: the optimal cost, the graph and the vertex weights,
// all read from the answer file.
#pragma once

#include "vertex_pool.hpp"

#include <array>
#include <cstdint>

// Vertices are numbered from 1 to vertexCount; every table is indexed by
// any positive 16-bit vertex number, and entries past vertexCount stay 0.
inline constexpr std::size_t kTableSize = 32768;

extern std::int32_t juryCost;
extern std::int32_t vertexCount;
extern std::array<std::int32_t, kTableSize> weight;

// Each vertex's neighbours, in the order of the answer file. The lists lie
// one after another in adjacencyNodes, each ended by a 0; adjacency[i] is
// where the list of vertex i starts.
extern VertexPool adjacencyNodes;
extern std::array<VertexPool::Index, kTableSize> adjacency;

// Calls f on every neighbour listed for vertex i, in file order, until f
// returns false.
template <typename F>
void forEachNeighbour(std::int32_t i, F&& f)
{
    adjacencyNodes.scanFrom(adjacency[static_cast<std::size_t>(i)],
                            [&f](std::int16_t v) { return v != 0 && f(v); });
}

// Loads the instance from answerFile; any bad token fails the check.
void readJuryData();
