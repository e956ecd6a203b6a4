#include "jury_data.hpp"

#include "check_stream.hpp"
#include "cp866.hpp"

std::int32_t juryCost = 0;
std::int32_t vertexCount = 0;
std::array<std::int32_t, kTableSize> weight{};
VertexPool adjacencyNodes;
std::array<VertexPool::Index, kTableSize> adjacency{};

namespace {

// A neighbour must name a vertex of the graph; anything else would index
// past the tables.
std::int16_t readNeighbour()
{
    const std::int16_t x = answerFile.readInt16();
    if (x != 0 && (x < 1 || x > vertexCount))
        answerFile.reject(Verdict::CheckFailed, concat(u8"Неверный номер вершины "_cp866, decimal(x)));
    return x;
}

}  // namespace

void readJuryData()
{
    juryCost = answerFile.readInt32();
    vertexCount = answerFile.readInt16();

    for (std::int32_t i = 1; i <= vertexCount; ++i) {
        adjacency[static_cast<std::size_t>(i)] = adjacencyNodes.size();
        for (std::int16_t x = readNeighbour(); x != 0; x = readNeighbour())
            adjacencyNodes.push(x);
        adjacencyNodes.push(0);
    }
    for (std::int32_t i = 1; i <= vertexCount; ++i)
        weight[static_cast<std::size_t>(i)] = answerFile.readInt16();
}
