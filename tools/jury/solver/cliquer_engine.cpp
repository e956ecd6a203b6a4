// Cliquer runs in a child process: its clock is read only between the steps
// of its outer loop, and on hard graphs one step can take minutes, so the
// time limit is kept by ending the child at the deadline (Cliquer is never
// stopped from inside: see cliquer_bridge.h). The child sends each heavier
// independent set weight as it finds it and, at the end, the set itself.
#include "cliquer_bridge.h"
#include "engines.hpp"

#include "search_child.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace jury {

namespace {

// The child's messages: a weight found so far, or the end (complete flag,
// weight, the members).
constexpr std::int64_t kProgress = 1;
constexpr std::int64_t kFinished = 2;

void sendProgress(int weight, void* context)
{
    const std::array<std::int64_t, 1> value{weight};
    static_cast<const ParentChannel*>(context)->send(kProgress, value);
}

void runSearch(const Subgraph& piece, const ParentChannel& parent)
{
    std::vector<int> weights;
    std::vector<int> from;
    std::vector<int> to;
    for (const std::int64_t w : piece.weights)
        weights.push_back(static_cast<int>(w));
    for (const auto& [u, v] : piece.edges) {
        from.push_back(u);
        to.push_back(v);
    }
    std::vector<int> members(static_cast<std::size_t>(piece.size()));
    const jury_independent_set found =
        jury_max_weight_independent_set(piece.size(), weights.data(), static_cast<long>(piece.edges.size()),
                                         from.data(), to.data(), members.data(), sendProgress,
                                         const_cast<ParentChannel*>(&parent));
    std::vector<std::int64_t> message{found.complete, found.weight};
    message.insert(message.end(), members.begin(), members.begin() + found.count);
    parent.send(kFinished, message);
}

// What the parent has heard from the child.
struct Heard {
    std::int64_t bestWeight = 0;
    bool complete = false;
    std::vector<int> members;
};

Heard searchInChild(const Subgraph& piece, const EngineContext& context)
{
    SearchChild child([&](const ParentChannel& parent) { runSearch(piece, parent); }, false);
    const std::int64_t total = piece.totalWeight();
    const std::int64_t lower = relaxationBound(piece);
    Heard heard;
    child.listen(context.deadline, [&](const ChildMessage& message) {
        if (message.values.empty())
            return;
        if (message.kind == kProgress && message.values[0] > heard.bestWeight) {
            heard.bestWeight = message.values[0];
            context.report(lower, total - heard.bestWeight);
        } else if (message.kind == kFinished && message.values.size() >= 2) {
            heard.complete = message.values[0] != 0;
            heard.bestWeight = std::max(heard.bestWeight, message.values[1]);
            for (std::size_t i = 2; i < message.values.size(); ++i)
                heard.members.push_back(static_cast<int>(message.values[i]));
        }
    }, [&context] { context.tick(); });
    return heard;
}

}  // namespace

PieceResult solveWithCliquer(const Subgraph& piece, const EngineContext& context)
{
    const Heard heard = searchInChild(piece, context);
    const std::int64_t total = piece.totalWeight();
    PieceResult result;
    result.lowerBound = relaxationBound(piece);
    result.upperBound = total - heard.bestWeight;
    if (!heard.complete)
        return result;

    std::vector<int> cover = coverOutside(piece, heard.members);
    if (!coversEveryEdge(piece, cover) || coverWeight(piece, cover) != total - heard.bestWeight)
        throw std::logic_error("Cliquer returned a set that is not independent");
    result.proven = true;
    result.lowerBound = result.upperBound;
    result.cover = std::move(cover);
    return result;
}

}  // namespace jury
