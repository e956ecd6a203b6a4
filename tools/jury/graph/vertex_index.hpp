// A vertex number as a position in the vectors that hold one entry a vertex.
#pragma once

#include <cstddef>

namespace jury {

constexpr std::size_t at(int vertex) noexcept { return static_cast<std::size_t>(vertex); }

}  // namespace jury
