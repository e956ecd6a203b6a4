#include "jury_data.hpp"

#include "check_stream.hpp"
#include "cp866.hpp"

std::int32_t juryCost = 0;
std::int32_t vertexCount = 0;
std::array<std::int32_t, kTableSize> weight{};
VertexPool adjacencyNodes;
std::array<VertexPool::Index, kTableSize> adjacency{};

namespace {

[[noreturn]] void failBadNeighbour(std::int16_t x)
{
    answerFile.reject(Verdict::CheckFailed, concat(u8"Неверный номер вершины "_cp866, decimal(x)));
}

}  // namespace

void readJuryData()
{
    juryCost = answerFile.readInt32();
    vertexCount = answerFile.readInt16();

    for (std::int32_t i = 1; i <= vertexCount; ++i) {
        adjacency[static_cast<std::size_t>(i)] = adjacencyNodes.size();
        for (;;) {
            const std::int16_t x = answerFile.readInt16();
            // A neighbour must name a vertex of the graph; anything else
            // would index past the tables. Seen as unsigned, a negative one
            // lies above every vertex, so one test rejects both.
            if (static_cast<std::uint16_t>(x) > vertexCount)
                failBadNeighbour(x);
            adjacencyNodes.push(x);
            if (x == 0)
                break;  // the list is ended, and its 0 kept as its end
        }
    }
    for (std::int32_t i = 1; i <= vertexCount; ++i)
        weight[static_cast<std::size_t>(i)] = answerFile.readInt16();
}
