#include "jury_data.hpp"

#include "check_stream.hpp"
#include "cp866.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::int32_t juryCost = 0;
std::int32_t vertexCount = 0;
std::array<std::int32_t, kTableSize> weight{};
ChunkedVertexList adjacencyNodes;
std::array<ChunkedVertexList::Index, kTableSize> adjacency{};
ChunkedVertexList edgeEnds;

namespace {

constexpr Message kBadVertexCount{u8"Неверное число вершин "_cp866, "Invalid number of vertices "};
constexpr Message kBadEdgeCount{u8"Неверное число рёбер "_cp866, "Invalid number of edges "};

// How many weights one run of plain numbers reads at most.
constexpr std::size_t kWeightRun = 512;

// The first 0 in [p, end), or end. Neighbour lists are hundreds of
// vertices long, so 32 vertices are looked at a time, then eight.
const std::int16_t* findZero(const std::int16_t* p, const std::int16_t* end)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto zeros = [zero](const std::int16_t* at) {
        return _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), zero);
    };
    for (; end - p >= 32; p += 32) {
        const __m128i any =
            _mm_or_si128(_mm_or_si128(zeros(p), zeros(p + 8)), _mm_or_si128(zeros(p + 16), zeros(p + 24)));
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
    for (; end - p >= 8; p += 8) {
        const auto bits = static_cast<unsigned>(_mm_movemask_epi8(zeros(p)));
        if (bits != 0)
            return p + __builtin_ctz(bits) / 2;
    }
#endif
    return std::find(p, end, std::int16_t{0});
}

// A vertex of the graph: 1 to vertexCount. Seen as unsigned, a negative
// number lies above every vertex, so one test rejects both sides.
bool isVertex(std::int16_t x) { return x != 0 && static_cast<std::uint16_t>(x) <= vertexCount; }

// Reads the weights of vertices first to vertexCount.
void readWeights(CheckStream& file, std::int32_t first)
{
    std::array<std::int16_t, kWeightRun> run;  // written before it is read
    for (std::int32_t i = first; i <= vertexCount;) {
        const auto left = static_cast<std::size_t>(vertexCount - i + 1);
        std::size_t got = file.readInt16Run(run.data(), std::min(run.size(), left), kMax16);
        if (got == 0) {
            run[0] = file.readInt16();
            got = 1;
        }
        for (std::size_t k = 0; k < got; ++k)
            weight[static_cast<std::size_t>(i++)] = run[k];
    }
}

// The neighbour lists of vertices 1 to vertexCount, each ended by a 0.
// A run may go on into the weights; returns the first vertex whose weight
// is still to be read.
std::int32_t readNeighbourLists()
{
    const auto limit = static_cast<std::int16_t>(vertexCount);
    // A neighbour must name a vertex of the graph; anything else would
    // index past the tables. The 0 that ends a list passes.
    const auto check = [](std::int16_t x) {
        if (static_cast<std::uint16_t>(x) > vertexCount)
            answerFile.reject(Verdict::CheckFailed, concat(text(kBadVertex), decimal(x)));
    };
    std::int32_t vertex = 1;  // whose list is being read
    std::int32_t nextWeight = 1;  // whose weight is read next
    if (vertex <= vertexCount)
        adjacency[1] = adjacencyNodes.size();
    // Each 0 ends a list, kept as its end; the next list starts after it.
    // Numbers after the last list's 0 are weights.
    const auto keep = [&vertex, &nextWeight](std::span<const std::int16_t> run) {
        const ChunkedVertexList::Index first = adjacencyNodes.size();
        const std::int16_t* p = run.data();
        const std::int16_t* const end = p + run.size();
        while ((p = findZero(p, end)) != end) {
            ++p;
            if (++vertex > vertexCount)
                break;
            adjacency[static_cast<std::size_t>(vertex)] = first + static_cast<ChunkedVertexList::Index>(p - run.data());
        }
        for (const std::int16_t* w = p; w != end; ++w)
            weight[static_cast<std::size_t>(nextWeight++)] = *w;
        return static_cast<std::size_t>(p - run.data());
    };
    while (vertex <= vertexCount) {
        // No more numbers than are left before the last weight: each list
        // still has its 0 to come, and there are vertexCount weights.
        const auto left = static_cast<std::size_t>(vertexCount - vertex + 1 + vertexCount);
        readInto(adjacencyNodes, answerFile, left, limit, check, keep);
    }
    return nextWeight;
}

}  // namespace

void readJuryData()
{
    juryCost = answerFile.readInt32();
    vertexCount = answerFile.readInt16();

    readWeights(answerFile, readNeighbourLists());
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
    const auto check = [](std::int16_t x) {
        if (!isVertex(x))
            inputFile.reject(Verdict::CheckFailed, concat(text(kBadVertex), decimal(x)));
    };
    // A run holds no number above n; of its numbers only a 0 is no vertex.
    for (std::uint64_t endsLeft = 2 * static_cast<std::uint64_t>(m); endsLeft != 0;) {
        const std::span<const std::int16_t> got =
            readInto(edgeEnds, inputFile, static_cast<std::size_t>(endsLeft), n, check);
        for (const std::int16_t x : got)
            check(x);
        endsLeft -= got.size();
    }
    readWeights(inputFile, 1);
}

void readJuryCost() { juryCost = answerFile.readInt32(); }

void forgetJuryData()
{
    juryCost = 0;
    vertexCount = 0;
    // memset, not fill: the fuzz harness calls this after every run, and
    // there fill's stores, one by one and each checked by the sanitizer,
    // would take much of its time.
    std::memset(weight.data(), 0, sizeof weight);
    std::memset(adjacency.data(), 0, sizeof adjacency);
    // An empty list has nothing to give back; most instances leave one of
    // the two empty.
    if (adjacencyNodes.size() != 0)
        adjacencyNodes.reset();
    if (edgeEnds.size() != 0)
        edgeEnds.reset();
}
