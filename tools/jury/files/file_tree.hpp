// A tree of files written as one: a test's folder, a whole package.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace jury {

// One file of a tree: its path below the tree's root, and either its text or
// the file it is a copy of (a judge's program).
struct TreeFile {
    std::filesystem::path path;
    std::string text;
    std::filesystem::path copyOf;  // when set, the file's bytes come from here and text is unused
    bool executable = false;
};

using FileTree = std::vector<TreeFile>;

// Writes the tree as the whole content of directory, in place of what was
// there; throws std::runtime_error (or std::filesystem::filesystem_error)
// when a step fails.
void writeTree(const std::filesystem::path& directory, const FileTree& tree);

}  // namespace jury
