#include "max_flow.hpp"

#include "vertex_index.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace jury {

FlowNetwork::FlowNetwork(int nodeCount) : nodeCount_(nodeCount), level_(index(nodeCount)), next_(index(nodeCount)) {}

void FlowNetwork::addArc(int from, int to, std::int64_t capacity)
{
    if (!first_.empty())
        throw std::logic_error("an arc added to a flow network after its flow");
    added_.push_back({from, to, capacity});
}

void FlowNetwork::build()
{
    first_.assign(index(nodeCount_) + 1, 0);
    for (const Added& arc : added_) {
        ++first_[index(arc.from) + 1];
        ++first_[index(arc.to) + 1];
    }
    for (std::size_t v = 1; v < first_.size(); ++v)
        first_[v] += first_[v - 1];
    arcs_.resize(2 * added_.size());
    std::vector<std::size_t> fill(first_.begin(), first_.end() - 1);
    for (const Added& arc : added_) {
        const std::size_t forward = fill[index(arc.from)]++;
        const std::size_t backward = fill[index(arc.to)]++;
        arcs_[forward] = {arc.to, static_cast<int>(backward), arc.capacity};
        arcs_[backward] = {arc.from, static_cast<int>(forward), 0};
    }
    added_ = {};
}

// Levels by a breadth-first search from the source, which stops once it
// labels the sink: every node of a lower level is labelled by then, and a
// blocking flow's paths step one level at a time to the sink, so no other
// node at the sink's level or beyond is on one (on a grid of 20,000
// vertices the search past the sink was half of the whole solve).
bool FlowNetwork::levelGraph(int source, int sink)
{
    std::ranges::fill(level_, -1);
    queue_.clear();
    level_[index(source)] = 0;
    queue_.push_back(source);
    for (std::size_t head = 0; head < queue_.size(); ++head) {
        const int node = queue_[head];
        for (std::size_t i = first_[index(node)]; i < first_[index(node) + 1]; ++i) {
            const Arc& arc = arcs_[i];
            if (arc.capacity > 0 && level_[index(arc.to)] < 0) {
                level_[index(arc.to)] = level_[index(node)] + 1;
                if (arc.to == sink)
                    return true;
                queue_.push_back(arc.to);
            }
        }
    }
    return false;
}

// One path at a time, depth first along the level graph; next_ skips arcs
// that are saturated or lead nowhere.
std::int64_t FlowNetwork::augment(int node, int sink, std::int64_t limit)
{
    if (node == sink)
        return limit;
    for (std::size_t& i = next_[index(node)]; i < first_[index(node) + 1]; ++i) {
        Arc& arc = arcs_[i];
        if (arc.capacity <= 0 || level_[index(arc.to)] != level_[index(node)] + 1)
            continue;
        const std::int64_t pushed = augment(arc.to, sink, std::min(limit, arc.capacity));
        if (pushed > 0) {
            arc.capacity -= pushed;
            arcs_[static_cast<std::size_t>(arc.reverse)].capacity += pushed;
            return pushed;
        }
    }
    return 0;
}

std::optional<std::int64_t> FlowNetwork::maxFlow(int source, int sink, const Deadline& deadline)
{
    if (first_.empty())
        build();
    std::int64_t total = 0;
    while (levelGraph(source, sink)) {
        if (deadline.passed())
            return std::nullopt;
        std::copy(first_.begin(), first_.end() - 1, next_.begin());
        while (const std::int64_t pushed = augment(source, sink, std::numeric_limits<std::int64_t>::max()))
            total += pushed;
    }
    return total;
}

std::vector<bool> FlowNetwork::sourceSide(int source) const
{
    if (first_.empty())
        throw std::logic_error("a flow network's cut asked for before its flow");
    std::vector<bool> seen(index(nodeCount_), false);
    std::vector<int> stack{source};
    seen[index(source)] = true;
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        for (std::size_t i = first_[index(node)]; i < first_[index(node) + 1]; ++i)
            if (const Arc& arc = arcs_[i]; arc.capacity > 0 && !seen[index(arc.to)]) {
                seen[index(arc.to)] = true;
                stack.push_back(arc.to);
            }
    }
    return seen;
}

}  // namespace jury
