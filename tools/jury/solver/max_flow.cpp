#include "max_flow.hpp"

#include <algorithm>
#include <limits>
#include <queue>

namespace jury {

namespace {

std::size_t at(int node) { return static_cast<std::size_t>(node); }

}  // namespace

FlowNetwork::FlowNetwork(int nodeCount) : arcs_(at(nodeCount)), level_(at(nodeCount)), next_(at(nodeCount)) {}

void FlowNetwork::addArc(int from, int to, std::int64_t capacity)
{
    const int forward = static_cast<int>(arcs_[at(to)].size()) + (from == to ? 1 : 0);
    const int backward = static_cast<int>(arcs_[at(from)].size());
    arcs_[at(from)].push_back({to, forward, capacity});
    arcs_[at(to)].push_back({from, backward, 0});
}

bool FlowNetwork::levelGraph(int source, int sink)
{
    std::ranges::fill(level_, -1);
    std::queue<int> queue;
    level_[at(source)] = 0;
    queue.push(source);
    while (!queue.empty()) {
        const int node = queue.front();
        queue.pop();
        for (const Arc& arc : arcs_[at(node)])
            if (arc.capacity > 0 && level_[at(arc.to)] < 0) {
                level_[at(arc.to)] = level_[at(node)] + 1;
                queue.push(arc.to);
            }
    }
    return level_[at(sink)] >= 0;
}

// One path at a time, depth first along the level graph; next_ skips arcs
// that are saturated or lead nowhere.
std::int64_t FlowNetwork::augment(int node, int sink, std::int64_t limit)
{
    if (node == sink)
        return limit;
    auto& out = arcs_[at(node)];
    for (std::size_t& i = next_[at(node)]; i < out.size(); ++i) {
        Arc& arc = out[i];
        if (arc.capacity <= 0 || level_[at(arc.to)] != level_[at(node)] + 1)
            continue;
        const std::int64_t pushed = augment(arc.to, sink, std::min(limit, arc.capacity));
        if (pushed > 0) {
            arc.capacity -= pushed;
            arcs_[at(arc.to)][static_cast<std::size_t>(arc.reverse)].capacity += pushed;
            return pushed;
        }
    }
    return 0;
}

std::optional<std::int64_t> FlowNetwork::maxFlow(int source, int sink, const Deadline& deadline)
{
    std::int64_t total = 0;
    while (levelGraph(source, sink)) {
        if (deadline.passed())
            return std::nullopt;
        std::ranges::fill(next_, 0);
        while (const std::int64_t pushed = augment(source, sink, std::numeric_limits<std::int64_t>::max()))
            total += pushed;
    }
    return total;
}

std::vector<bool> FlowNetwork::sourceSide(int source) const
{
    std::vector<bool> seen(arcs_.size(), false);
    std::vector<int> stack{source};
    seen[at(source)] = true;
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        for (const Arc& arc : arcs_[at(node)])
            if (arc.capacity > 0 && !seen[at(arc.to)]) {
                seen[at(arc.to)] = true;
                stack.push_back(arc.to);
            }
    }
    return seen;
}

}  // namespace jury
