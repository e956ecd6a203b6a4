// What package and verify --package share about a package's files: where
// its copy of the manifest lies, its marker, and the reading back of its
// files.
#pragma once

#include "file_tree.hpp"
#include "graph.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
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
// ours, which a new one replaces whole. It lists the package's files, so
// that a file the jury put there itself is found before it could be lost.
inline constexpr std::string_view kPackageMarker = ".vc-jury-package";
TreeFile packageMarker(const FileTree& tree);

// The files the marker in folder lists (paths below folder, with /);
// nullopt when folder holds no marker. An earlier version's marker lists
// none.
std::optional<std::set<std::string>> markedFiles(const std::filesystem::path& folder);

// The files below folder (of any type but folders) that are not known,
// for a message: a folder that holds no known file is named once with its
// count ("check/stray/: 811 files"), any other file by its path.
std::vector<std::string> foreignFiles(const std::filesystem::path& folder, const std::set<std::string>& known);

// Every byte of a regular file; nullopt when it is not one or cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

// The cover of a reference output (the optimum, then the cover in
// increasing order), when the text is exactly what the tool writes for a
// cover of the graph that weighs optimum; nullopt otherwise.
std::optional<std::vector<int>> parseCoverOutput(std::string_view text, const Graph& graph, std::int64_t optimum);

}  // namespace jury
