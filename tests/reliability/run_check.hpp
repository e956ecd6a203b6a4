// Running the built check as a separate process, the way a judging system
// does, on files in a scratch directory of the test's own.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace reliability {

// The executables under test: the shipped check, and the same check with
// faults injectable through the environment.
const char* checkProgram();
const char* faultyCheckProgram();
// True when the programs were built with the sanitizers, whose memory use
// says nothing about the check's.
bool sanitized();

struct Environment {
    std::string name;
    std::string value;
};

struct Launch {
    std::string program;
    std::vector<std::string> arguments;  // after argument 0
    std::vector<Environment> environment;  // added to this process's own
    std::optional<std::size_t> addressSpaceLimit;  // bytes
};

Launch shippedCheck(std::vector<std::string> arguments);
Launch faultyCheck(std::vector<std::string> arguments, std::vector<Environment> faults);

struct Finished {
    int exitCode = -1;  // -signal when killed by a signal
    std::string console;  // standard error
    std::string standardOutput;
    long peakResidentKiB = 0;
};

// A directory of its own under the system's temporary directory, removed
// with everything in it when the object goes.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    [[nodiscard]] std::string path(std::string_view name) const;
    // Writes bytes to the named file and returns its path.
    std::string write(std::string_view name, std::string_view bytes) const;
    // Writes head, then pattern over and over up to fillBytes more bytes,
    // without holding the whole file in memory; returns its path.
    std::string writeFilled(std::string_view name, std::string_view head, std::string_view pattern,
                            std::size_t fillBytes) const;

private:
    std::filesystem::path root_;
};

// A started check; wait() collects it. Standard output and standard error
// go to files in the scratch directory, so that hundreds may run at once.
class Child {
public:
    Child(const Launch& launch, const ScratchDirectory& scratch);
    Finished wait();

private:
    pid_t pid_ = -1;
    std::string consoleFile_;
    std::string outputFile_;
};

Finished run(const Launch& launch, const ScratchDirectory& scratch);

std::optional<std::string> readWholeFile(const std::string& path);

// UTF-8 text as the console shows it.
std::string utf8(std::u8string_view text);

}  // namespace reliability
