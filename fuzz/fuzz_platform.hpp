// What the fuzz harness sees of the platform it runs the check on
// (platform_fuzz.cpp): the console and standard output of a run, kept in
// memory, and the end of a run, thrown back to it as an exception.
#pragma once

#include <string_view>

namespace fuzz_platform {

// Thrown by platform::exitProcess: the run is over, with this exit code.
struct RunEnded {
    int exitCode;
};

// Empties the console and standard output kept from the last run.
void startRun();

// Everything the run wrote to the console and to standard output.
std::string_view console();
std::string_view standardOutput();

}  // namespace fuzz_platform
