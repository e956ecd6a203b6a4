// The sub-commands of vc-jury. Each registers itself on the tool's command
// line; when it is the one chosen, its callback runs it and sets exitCode.
// A run that ends early throws: a GraphError for a graph or file refused,
// any other exception for a failure of the tool.
#pragma once

#include "judge_programs.hpp"
#include "solver.hpp"

#include <CLI/App.hpp>

#include <string>

namespace jury {

void addMakeCommand(CLI::App& tool, int& exitCode);
void addVerifyCommand(CLI::App& tool, int& exitCode);
void addPackageCommand(CLI::App& tool, int& exitCode);
void addGenerateCommand(CLI::App& tool, int& exitCode);
// explain exits with the verdict's code, check's own; a command line it
// refuses is a failed check (kExplainRefused), as for check itself.
void addExplainCommand(CLI::App& tool, int& exitCode);
inline constexpr int kExplainRefused = 5;

// verify --package DIR: the whole package checked, its programs against
// those built in the directories given, with a progress line on a terminal
// unless progress is false; the exit code.
int verifyPackage(const std::string& directory, const ProgramDirectories& built, const SolveOptions& solve,
                  bool progress);

}  // namespace jury
