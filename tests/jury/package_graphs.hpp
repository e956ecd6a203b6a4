// The two small graphs the package tests make a problem of: a triangle with
// a pendant vertex (test 01, optimum 2) and a path (test 02, optimum 1, the
// smaller: the sample), every weight 1.
#pragma once

#include <string>

namespace package_graphs {

inline const std::string kTriangleDimacs = "p edge 4 4\ne 1 2\ne 2 3\ne 1 3\ne 3 4\n";
inline const std::string kPathDimacs = "p edge 3 2\ne 1 2\ne 2 3\n";

}  // namespace package_graphs
