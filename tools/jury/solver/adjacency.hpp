// Each vertex's neighbours of a piece, all in one array: the lists the
// searches walk, built without an allocation a vertex.
#pragma once

#include "edge_lists.hpp"
#include "subgraph.hpp"

#include <cstddef>
#include <span>
#include <vector>

namespace jury {

class Adjacency {
public:
    explicit Adjacency(const Subgraph& piece)
        : first_(listStarts(static_cast<std::size_t>(piece.size()), piece.edges)), list_(first_.back())
    {
        std::vector<std::size_t> fill(first_.begin(), first_.end() - 1);
        for (const auto& [u, v] : piece.edges) {
            list_[fill[static_cast<std::size_t>(u)]++] = v;
            list_[fill[static_cast<std::size_t>(v)]++] = u;
        }
    }

    [[nodiscard]] std::span<const int> operator[](std::size_t v) const
    {
        return {list_.data() + first_[v], first_[v + 1] - first_[v]};
    }
    [[nodiscard]] std::size_t size() const { return first_.size() - 1; }

private:
    std::vector<std::size_t> first_;
    std::vector<int> list_;
};

}  // namespace jury
