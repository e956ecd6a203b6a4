// Where the judges' programs are found as built: in the directories named
// on the command line (--programs), in turn, then in vc-jury's own. package
// copies them into the layouts from there, and verify --package compares
// the package's copies with them.
#pragma once

#include "package_layout.hpp"

#include <CLI/App.hpp>

#include <filesystem>
#include <vector>

namespace jury {

struct ProgramDirectories {
    std::vector<std::filesystem::path> named;  // --programs, looked at first
    std::filesystem::path own;                 // vc-jury's own directory
};

// The directory of the program this process was started as.
std::filesystem::path ownDirectory(const char* argv0);

// Each program under its own name or with the vc- prefix of an install;
// a GraphError naming the directories when one has none of them. The
// Windows build's check.exe is taken where a directory has it.
JudgePrograms findJudgePrograms(const ProgramDirectories& directories);

// --programs DIR..., with vc-jury's own directory after them.
CLI::Option* addProgramsOption(CLI::App& command, ProgramDirectories& directories);

}  // namespace jury
