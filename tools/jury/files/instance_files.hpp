// The three files of a test: the contestant's input, the check's answer
// file and a model output, all with LF line ends.
#pragma once

#include "graph.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace jury {

// N M, the edges one a line (u < v, increasing), then the N weights.
std::string inputText(const Graph& graph);
// The optimum, N, each vertex's neighbours in increasing order ended by 0,
// then the N weights.
std::string answerText(const Graph& graph, std::int64_t optimum);
// The optimum, then the cover on one line (empty when the cover is).
std::string outputText(std::int64_t optimum, const std::vector<int>& cover);

}  // namespace jury
