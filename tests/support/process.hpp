// Runs a built program as a separate process, the way a judging system
// does: started in a temporary directory, standard input from /dev/null,
// the console (standard error) on a pipe or on a terminal, and its exit
// code, console bytes and peak resident memory read back. Every run must
// leave standard output empty (unless the launch says otherwise) and end by
// exiting, not by a signal; the runner checks both itself.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace support {

class TempDirectory;

// The shipped check.
std::string checkProgram();

enum class Console { Pipe, Terminal };

struct Environment {
    std::string name;
    std::string value;
};

// What to run and how. Set what differs from the defaults on the members,
// or in a chain: shippedCheck(files).withArgv0("CHECK.EXE").on(Console::Terminal).
struct Launch {
    Launch(std::string programPath, std::vector<std::string> programArguments);

    std::string program;
    std::vector<std::string> arguments;  // after argument 0
    // Argument 0 as the program receives it; the program's path if unset.
    std::optional<std::string> argv0;
    Console console = Console::Pipe;
    std::vector<Environment> environment;  // added to this process's own
    std::optional<std::size_t> addressSpaceLimit;  // bytes
    // Runs in the child, in the temporary directory, just before exec. A
    // non-zero result ends the child at once with that exit code.
    std::function<int()> beforeExec;
    // A signal may end the run without failing the test.
    bool mayBeKilled = false;
    // Standard output may carry text (a tool's report) instead of staying empty.
    bool mayWriteOutput = false;

    [[nodiscard]] Launch withArgv0(std::string text) const;
    [[nodiscard]] Launch on(Console kind) const;
    [[nodiscard]] Launch before(std::function<int()> step) const;
};

Launch shippedCheck(std::vector<std::string> arguments);

struct Finished {
    int exitCode = -1;  // -signal when a signal ended the run
    std::string console;  // every byte written to standard error
    std::string standardOutput;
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
// ends and collects it. Many may run at once: each keeps its own pipes
// until it is waited for.
class Child {
public:
    Child(const Launch& launch, const TempDirectory& directory);
    Child(Child&& other) noexcept;
    ~Child();

    Finished wait();

private:
    std::string program_;
    bool mayBeKilled_ = false;
    bool mayWriteOutput_ = false;
    pid_t pid_ = -1;
    Descriptor output_;
    Descriptor console_;
};

// Runs the program to its end.
Finished run(const Launch& launch, const TempDirectory& directory);

}  // namespace support
