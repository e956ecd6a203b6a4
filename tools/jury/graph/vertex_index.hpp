// A vertex number as a position in the vectors that hold one entry a vertex.
#pragma once

#include <cstddef>

namespace jury {

// The position of a vertex (a local number, from 0) in a vector of one entry a vertex.
constexpr std::size_t index(int vertex) noexcept { return static_cast<std::size_t>(vertex); }

}  // namespace jury
