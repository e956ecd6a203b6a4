// The graph of a manifest's test: its source read or generated, then its
// complement and its weights as the test says.
#pragma once

#include "graph.hpp"
#include "manifest.hpp"

#include <filesystem>

namespace jury {

// Paths in the test (its graph, a weights file) are taken relative to
// base, the manifest's folder. A graph the tool refuses, or one that the
// package's input validator would refuse as a test (inputFormatFault),
// throws GraphError naming the graph and the test.
Graph testGraph(const ManifestTest& test, const std::filesystem::path& base);

}  // namespace jury
