#include "jury_data.hpp"

#include "check_stream.hpp"
#include "cp866.hpp"

std::int32_t juryCost = 0;
std::int32_t vertexCount = 0;
std::array<std::int32_t, kTableSize> weight{};
ChunkedVertexList adjacencyNodes;
std::array<ChunkedVertexList::Index, kTableSize> adjacency{};
ChunkedVertexList edgeEnds;

namespace {

constexpr Message kBadVertexCount{u8"Неверное число вершин "_cp866, "Invalid number of vertices "};
constexpr Message kBadEdgeCount{u8"Неверное число рёбер "_cp866, "Invalid number of edges "};

// A vertex of the graph: 1 to vertexCount. Seen as unsigned, a negative
// number lies above every vertex, so one test rejects both sides.
bool isVertex(std::int16_t x) { return x != 0 && static_cast<std::uint16_t>(x) <= vertexCount; }

void readWeights(CheckStream& file)
{
    for (std::int32_t i = 1; i <= vertexCount; ++i)
        weight[static_cast<std::size_t>(i)] = file.readInt16();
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
            // would index past the tables. The 0 that ends a list passes.
            if (static_cast<std::uint16_t>(x) > vertexCount)
                answerFile.reject(Verdict::CheckFailed, concat(text(kBadVertex), decimal(x)));
            adjacencyNodes.push(x);
            if (x == 0)
                break;  // the list is ended, and its 0 kept as its end
        }
    }
    readWeights(answerFile);
}

void readProblemInput()
{
    const std::int16_t n = inputFile.readInt16();
    if (n < 0)
        inputFile.reject(Verdict::CheckFailed, concat(text(kBadVertexCount), decimal(n)));
    vertexCount = n;
    const std::int32_t m = inputFile.readInt32();
    if (m < 0)
        inputFile.reject(Verdict::CheckFailed, concat(text(kBadEdgeCount), decimal(m)));

    // One shared 0 ends every vertex's (empty) neighbour list.
    adjacencyNodes.push(0);
    for (std::int32_t k = 0; k < m; ++k) {
        for (int end = 0; end < 2; ++end) {
            const std::int16_t x = inputFile.readInt16();
            if (!isVertex(x))
                inputFile.reject(Verdict::CheckFailed, concat(text(kBadVertex), decimal(x)));
            edgeEnds.push(x);
        }
    }
    readWeights(inputFile);
}

void readJuryCost() { juryCost = answerFile.readInt32(); }
