// The calls the jury's tools make beyond those of the checker: running
// another program, replacing a file whole, and whether the console is a
// screen. Only the tools link them (check_platform_tools); the checker and
// its front ends never do.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct CapturedRun {
    std::string program;                 // a path, or a name looked up in PATH
    std::vector<std::string> arguments;  // after argument 0, which is program
    std::string standardInput;           // a file to read; /dev/null when empty
    std::string directory;               // where it starts; this process's own when empty
};

struct CapturedEnd {
    int exitCode = 0;  // -signal when a signal ended it
    std::string standardOutput;
    std::string console;  // its standard error
};

// Runs a program to its end, its standard output and error read back;
// nullopt when it could not be started. The program is ended when this
// process ends first.
std::optional<CapturedEnd> runCapturing(const CapturedRun& run);

// Replaces the file's content with text in one step: a temporary file
// beside it is written, synced and renamed over it, then the directory is
// synced. False when a step failed: the file is then as it was and no
// temporary file is left.
bool replaceFile(const std::string& path, std::string_view text);

// Whether standard error is a terminal, where an updating line of
// progress may be shown.
bool consoleIsScreen();

}  // namespace platform
