// The sub-commands of vc-jury. Each registers itself on the tool's command
// line; when it is the one chosen, its callback runs it and sets exitCode.
// A run that ends early throws: a GraphError for a graph or file refused,
// any other exception for a failure of the tool.
#pragma once

#include <CLI/App.hpp>

namespace jury {

void addMakeCommand(CLI::App& tool, int& exitCode);
void addVerifyCommand(CLI::App& tool, int& exitCode);
void addPackageCommand(CLI::App& tool, int& exitCode);

}  // namespace jury
