// What package and verify --package share about a package's files: where
// its copy of the manifest lies, its marker, and the reading back of its
// files.
#pragma once

#include "file_tree.hpp"
#include "graph.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jury {

// The copy of the manifest in a package, beside the judges' layouts: the
// settings, the tests' names and samples, and their proofs.
inline constexpr std::string_view kPackageManifest = "manifest.txt";

// Each submission's seconds on each test, beside the manifest's copy, when
// package ran them: measured, so verify --package carries it as it is.
inline constexpr std::string_view kTimingTable = "timing.txt";

// Every package holds this file at its root: the mark of a package of
// ours, which a new one replaces whole.
inline constexpr std::string_view kPackageMarker = ".vc-jury-package";
TreeFile packageMarker();

// Every byte of a regular file; nullopt when it is not one or cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

// The cover of a reference output (the optimum, then the cover in
// increasing order), when the text is exactly what the tool writes for a
// cover of the graph that weighs optimum; nullopt otherwise.
std::optional<std::vector<int>> parseCoverOutput(std::string_view text, const Graph& graph, std::int64_t optimum);

}  // namespace jury
