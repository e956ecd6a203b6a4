// Runs a built program as a separate process, the way a judging system
// does: started in a temporary directory, standard input from /dev/null or
// a file, the console (standard error) on a pipe, on a terminal or into a
// file, standard output on a pipe or into a file, and its exit code,
// console bytes and peak resident memory read back. Every run must leave a
// piped standard output empty and end by exiting, not by a signal; the
// runner checks both itself.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace support {

class TempDirectory;

// The shipped programs: the check and its front ends for the judges'
// protocols, and any other program built beside them.
std::string checkProgram();
std::string kattisProgram();
std::string cmsProgram();
std::string ejudgeProgram();
std::string builtProgram(std::string_view name);
// The test program that ends a run through finish() with any code.
std::string finishProbeProgram();

enum class Console { Pipe, Terminal };

struct Environment {
    std::string name;
    std::string value;
};

// What to run and how. Set what differs from the defaults on the members,
// or in a chain: shippedCheck(files).withArgv0("CHECK.EXE").on(Console::Terminal).
// File names are taken in the temporary directory the program starts in.
struct Launch {
    Launch(std::string programPath, std::vector<std::string> programArguments);

    std::string program;
    std::vector<std::string> arguments;  // after argument 0
    // Argument 0 as the program receives it; the program's path if unset.
    std::optional<std::string> argv0;
    Console console = Console::Pipe;
    std::vector<Environment> environment;  // added to this process's own, or in place of a variable of that name
    std::optional<std::size_t> addressSpaceLimit;  // bytes
    // Runs in the child, in the temporary directory, just before exec. A
    // non-zero result ends the child at once with that exit code.
    std::function<int()> beforeExec;
    // A signal may end the run without failing the test.
    bool mayBeKilled = false;
    // Standard input: /dev/null, or the named file of the temporary
    // directory, or these bytes through a pipe.
    std::optional<std::string> inputFile;
    std::optional<std::string> inputBytes;
    // Whether the program may write to standard output at all.
    bool writesStandardOutput = false;
    // Standard output or the console written into the named file (created
    // or truncated) instead of a pipe: Finished then holds nothing of it,
    // and the test reads the file. A console file and Console::Terminal
    // exclude each other.
    std::optional<std::string> outputFile;
    std::optional<std::string> consoleFile;

    [[nodiscard]] Launch withArgv0(std::string text) const;
    [[nodiscard]] Launch on(Console kind) const;
    [[nodiscard]] Launch before(std::function<int()> step) const;
    [[nodiscard]] Launch readingFile(std::string name) const;
    [[nodiscard]] Launch readingPipe(std::string bytes) const;
    [[nodiscard]] Launch outputTo(std::string name) const;
    [[nodiscard]] Launch consoleTo(std::string name) const;
};

Launch shippedCheck(std::vector<std::string> arguments);

struct Finished {
    int exitCode = -1;  // -signal when a signal ended the run
    std::string console;  // every byte written to standard error on its pipe or terminal
    std::string standardOutput;  // every byte written to standard output on its pipe
    long peakResidentKiB = 0;
};

// An open file descriptor, closed when the object goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept;
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor() { reset(); }

    [[nodiscard]] int get() const { return fd_; }
    void reset();

private:
    int fd_ = -1;
};

// A started program; wait() reads its standard output and console to their
// ends (those not sent to files) and collects it. Many may run at once: each keeps its own pipes
// until it is waited for.
class Child {
public:
    Child(const Launch& launch, const TempDirectory& directory);
    Child(Child&& other) noexcept;
    ~Child();

    Finished wait();
    // The started program's process id, until it is waited for.
    [[nodiscard]] pid_t pid() const { return pid_; }

private:
    std::string program_;
    bool mayBeKilled_ = false;
    bool writesStandardOutput_ = false;
    std::thread feeder_;
    pid_t pid_ = -1;
    Descriptor output_;
    Descriptor console_;
};

// Runs the program to its end.
Finished run(const Launch& launch, const TempDirectory& directory);

}  // namespace support
