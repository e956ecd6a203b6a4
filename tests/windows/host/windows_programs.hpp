// The Windows programs as the end-to-end tests start them: each .exe under
// the emulator, through the launcher made for it (CMakeLists.txt), with the
// shared runner (support/process.hpp); spawn.exe for an exact command line
// and a judge's doings around the run; and the steps a judge's set-up takes
// in the child before the program starts: standard input from a file or a
// pipe, standard output into a file.
#pragma once

#include "support/process.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace windows_e2e {

// A program of the build (check, check-kattis, check-cms, check-ejudge).
inline support::Launch program(std::string_view name, std::vector<std::string> arguments)
{
    return {std::string(WINDOWS_LAUNCHER_DIR) + "/" + std::string(name), std::move(arguments)};
}

// The .exe of a program of the build, as a name Windows programs take.
inline std::string exePath(std::string_view name)
{
    return std::string(WINDOWS_PROGRAM_DIR) + "/" + std::string(name) + ".exe";
}

// spawn.exe starting the program with exactly commandLine, argument 0
// included, after spawn's options: {"--hold-read", "out.txt"} and the
// others of spawn.cpp.
inline support::Launch spawned(std::string_view name, std::string commandLine,
                               const std::vector<std::string>& options = {})
{
    std::vector<std::string> arguments{exePath("spawn")};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(exePath(name));
    arguments.push_back(std::move(commandLine));
    return {WINDOWS_EMULATOR, std::move(arguments)};
}

// The child's exit codes for a set-up step that failed.
inline constexpr int kCannotRedirect = 90;

// Standard input from the named file of the test's directory.
inline std::function<int()> inputFromFile(std::string name)
{
    return [name] {
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        return fd >= 0 && ::dup2(fd, STDIN_FILENO) >= 0 ? 0 : kCannotRedirect;
    };
}

// Standard input from a pipe that holds bytes and whose writer has gone:
// the pipe is made large enough to take them all at once.
inline std::function<int()> inputFromPipe(std::string bytes)
{
    return [bytes] {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return kCannotRedirect;
        const int size = static_cast<int>(std::max<std::size_t>(bytes.size(), 4096));
        if (::fcntl(ends[1], F_SETPIPE_SZ, size) < size)
            return kCannotRedirect;
        const bool written = ::write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(ends[1]);
        return written && ::dup2(ends[0], STDIN_FILENO) >= 0 ? 0 : kCannotRedirect;
    };
}

// Standard output into the named file of the test's directory.
inline std::function<int()> outputToFile(std::string name)
{
    return [name] {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return fd >= 0 && ::dup2(fd, STDOUT_FILENO) >= 0 ? 0 : kCannotRedirect;
    };
}

}  // namespace windows_e2e
