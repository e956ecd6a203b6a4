// The platform layer on a POSIX system: the command line, the environment
// and files. The process's own side, the console, the tone, standard
// output, memory and the exit, is in platform_process.cpp, so that a
// harness that runs the check inside itself (fuzz/platform_fuzz.cpp)
// shares this file and puts its own side in place of that one.
#include "platform.hpp"
#include "posix_calls.hpp"

#include <cstdlib>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

using posix::closeOnce;
using posix::retryInterrupted;
using posix::writeAll;

int savedArgc = 0;
char** savedArgv = nullptr;

// An interrupted open opened nothing: made again.
int openFile(const char* path, int flags)
{
    return retryInterrupted([&] { return ::open(path, flags | O_CLOEXEC | O_NOCTTY, 0666); });
}

}  // namespace

void setArguments(int argc, char** argv)
{
    savedArgc = argc;
    savedArgv = argv;
    // A console whose reader has gone, or a file past the size limit the
    // judge set, must not kill the check before it exits with its verdict:
    // such a write just fails, and the failure is handled like any other.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
}

int argumentCount() { return savedArgc > 0 ? savedArgc - 1 : 0; }

const char* argument(int index)
{
    if (index < 0 || index >= savedArgc || savedArgv[index] == nullptr)
        return "";
    return savedArgv[index];
}

// A POSIX name is a string of bytes; messages quote it as it stands.
std::string_view argumentText(int index) { return argument(index); }

std::optional<std::string_view> environment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return value;
}

std::optional<int> openForReading(const char* path)
{
    const int fd = openFile(path, O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    // A directory opens on POSIX but is no file to read. fstat never
    // waits, so no signal cuts it short: made once.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        (void)closeOnce(fd);
        return std::nullopt;
    }
    return fd;
}

int standardInput()
{
    // A pipe of the default 64 KiB makes the writer and this reader take
    // turns a block at a time; a larger one lets both run. Neither call is
    // made again after an interruption: both only ask, and a pipe left at
    // its size is still read correctly.
#ifdef F_SETPIPE_SZ
    struct stat st {};
    if (::fstat(STDIN_FILENO, &st) == 0 && S_ISFIFO(st.st_mode))
        (void)::fcntl(STDIN_FILENO, F_SETPIPE_SZ, 1 << 20);
#endif
    return STDIN_FILENO;
}

bool rewind(int handle) { return ::lseek(handle, 0, SEEK_SET) == 0; }

std::optional<std::size_t> readBlock(int handle, std::span<unsigned char> buffer)
{
    // An interrupted read read nothing: made again.
    const ssize_t n = retryInterrupted([&] { return ::read(handle, buffer.data(), buffer.size()); });
    if (n < 0)
        return std::nullopt;
    return static_cast<std::size_t>(n);
}

void closeFile(int handle) { (void)closeOnce(handle); }

std::optional<std::int64_t> fileSize(const char* path)
{
    const std::optional<int> fd = openForReading(path);
    if (!fd)
        return std::nullopt;
    struct stat st {};
    const bool ok = ::fstat(*fd, &st) == 0;  // never interrupted, as above
    (void)closeOnce(*fd);
    if (!ok)
        return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

bool writeNewFile(const char* path, std::string_view text)
{
    const int fd = openFile(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, text);
    // A file left half written would be read as a verdict: empty it. An
    // interrupted ftruncate changed nothing and is made again.
    if (!written)
        (void)retryInterrupted([&] { return ::ftruncate(fd, 0); });
    const bool closed = closeOnce(fd);
    return written && closed;
}

}  // namespace platform
