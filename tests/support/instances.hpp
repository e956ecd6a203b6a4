// The small instances every suite runs the programs on, each typed once.
#pragma once

#include <string>

namespace support {

// Two vertices, one edge listed from both sides, weights 3 and 4, optimum
// 3: "3 1" is accepted. The jury's answer file of the checker's own
// protocol.
inline const std::string kEdge = "3 2 2 0 1 0 3 4";
// The same instance in the problem's input format (N, M, the edges, the
// weights), which the Kattis and CMS front ends read; their answer file
// holds only the optimum.
inline const std::string kEdgeInput = "2 1 1 2 3 4";
inline const std::string kEdgeOptimum = "3";
// The path 1-2-3 with weights 1, 5, 1; optimum 2.
inline const std::string kPath = "2 3 2 0 1 3 0 2 0 1 5 1";
// The same path in the problem's input format, and the reference output of
// a jury's solution for it: an optimal cover, which the Kattis and CMS
// front ends take as the answer file.
inline const std::string kPathInput = "3 2\n1 2\n2 3\n1 5 1\n";
inline const std::string kPathOutput = "2\n1 3\n";

}  // namespace support
