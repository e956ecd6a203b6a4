// The calls the jury's tools make beyond those of the checker: running
// another program (its output read back, or with its standard streams on
// files and a time limit: a typesetter, a compiler, a submission), replacing
// a file whole, a temporary directory, and whether the console is a screen.
// Only the tools link them (check_platform_tools); the checker and its
// front ends never do. A program is started directly, never through a
// shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

struct ProgramRun {
    ProgramRun(std::string path, std::vector<std::string> words, std::string folder)
        : program(std::move(path)), arguments(std::move(words)), directory(std::move(folder))
    {
    }

    std::string program;                 // a path, as findOnPath() gives it
    std::vector<std::string> arguments;  // after argument 0, which is the program
    std::string directory;               // where it starts
    // The standard streams: files, created or truncated for the output
    // ones; empty means /dev/null. The same name for output and error
    // sends both into one file.
    std::string input;
    std::string output;
    std::string error;
    double timeLimitSeconds = 10;  // wall-clock
    // NAME=VALUE, added to this process's environment (or in place of the
    // variable of that name) for the program.
    std::vector<std::string> environment;
};

enum class RunEnd {
    Exited,     // status is the exit code
    Signalled,  // status is the signal
    TimedOut,   // ended at the time limit
    NotStarted  // status is the system's error number
};

struct RunResult {
    RunEnd end = RunEnd::NotStarted;
    int status = 0;
    double seconds = 0;  // wall-clock, from start to end
};

RunResult runProgram(const ProgramRun& run);

// The first executable file of this name in the directories of PATH.
std::optional<std::string> findOnPath(std::string_view name);

// A new empty directory of this process's own under the system's
// temporary directory; nullopt when none can be made.
std::optional<std::string> makeTemporaryDirectory(std::string_view prefix);

// Whether standard error is a terminal, where an updating line of
// progress may be shown.
bool consoleIsScreen();

}  // namespace platform
