// The sub-commands of vc-jury, each given the arguments after
// its name. Each returns the process's exit code or ends the process
// itself through the checking library.
#pragma once

#include <span>

namespace jury {

int runMake(std::span<char*> arguments);
int runVerify(std::span<char*> arguments);
int runPackage(std::span<char*> arguments);
// Exits with the verdict's code (check's own codes) unless a bad command
// line makes it return 5.
int runExplain(std::span<char*> arguments);

}  // namespace jury
