// Maximum flow by Dinic's blocking flows, and the source side of a minimum
// cut, for the networks the half-integral LP relaxation is solved on.
#pragma once

#include "deadline.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace jury {

class FlowNetwork {
public:
    explicit FlowNetwork(int nodeCount);

    // Every arc is added before the first maxFlow.
    void addArc(int from, int to, std::int64_t capacity);
    // Pushes a maximum flow from source to sink and returns its value;
    // nullopt when the deadline passed first (it is read between phases).
    std::optional<std::int64_t> maxFlow(int source, int sink, const Deadline& deadline = Deadline::never());
    // After maxFlow: the nodes reachable from the source in the residual
    // network (the source side of a minimum cut).
    [[nodiscard]] std::vector<bool> sourceSide(int source) const;

private:
    struct Arc {
        int to;
        int reverse;  // index of the paired arc in arcs_
        std::int64_t capacity;  // residual
    };
    struct Added {
        int from;
        int to;
        std::int64_t capacity;
    };

    // The arcs added, each node's in one run of arcs_ (first_[v] up to
    // first_[v + 1]): one allocation for the whole network.
    void build();
    bool levelGraph(int source, int sink);
    std::int64_t augment(int node, int sink, std::int64_t limit);

    int nodeCount_;
    std::vector<Added> added_;
    std::vector<std::size_t> first_;
    std::vector<Arc> arcs_;
    std::vector<int> level_;
    std::vector<std::size_t> next_;
    std::vector<int> queue_;
};

}  // namespace jury
