// The graph of a manifest's test: its source read or generated, then its
// complement and its weights as the test says.
#pragma once

#include "graph.hpp"
#include "manifest.hpp"

#include <filesystem>

namespace jury {

// Paths in the test (its graph, a weights file) are taken relative to
// base, the manifest's folder. A graph the tool refuses throws GraphError.
Graph testGraph(const ManifestTest& test, const std::filesystem::path& base);

}  // namespace jury
