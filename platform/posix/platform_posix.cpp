// The platform layer on a POSIX system: the command line, the environment
// and files. The process's own side, the console, the tone, standard
// output, memory and the exit, is in platform_process.cpp, so that a
// harness that runs the check inside itself (fuzz/platform_fuzz.cpp)
// shares this file and puts its own side in place of that one.
#include "platform.hpp"
#include "posix_calls.hpp"

#include <array>
#include <climits>
#include <cstdio>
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

// Standard input, output and error: whether each was closed at the start.
std::array<bool, 3> closedAtStart{};

bool reservedStream(int fd) { return fd >= 0 && fd <= STDERR_FILENO && closedAtStart[static_cast<std::size_t>(fd)]; }

// An open whose descriptor would pass for a closed standard stream (when
// the null device could not hold it) is moved above them.
int outsideStandardStreams(int fd)
{
    if (!reservedStream(fd))
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    (void)closeOnce(fd);
    errno = error;
    return moved;
}

// An interrupted open opened nothing: made again.
int openFile(const char* path, int flags)
{
    return outsideStandardStreams(
        retryInterrupted([&] { return ::open(path, flags | O_CLOEXEC | O_NOCTTY, 0666); }));
}

// Holds each standard stream that is closed on the null device. The
// streams are looked at in order, so the lowest free descriptor, which an
// open takes, is the one being held.
void reserveStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        closedAtStart[static_cast<std::size_t>(fd)] = true;
        const int held = retryInterrupted([] { return ::open("/dev/null", O_RDWR | O_NOCTTY); });
        if (held >= 0 && held != fd)
            (void)closeOnce(held);
    }
}

bool noResources(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM; }

// Writes text to the file just opened for writing and closes it; false
// when any step failed. A file whose writing failed is emptied: one left
// half written would be read as a verdict. An interrupted ftruncate
// changed nothing and is made again.
bool writeAndClose(int fd, std::string_view text)
{
    const bool written = writeAll(fd, text);
    if (!written)
        (void)retryInterrupted([&] { return ::ftruncate(fd, 0); });
    const bool closed = closeOnce(fd);
    return written && closed;
}

// Creates or truncates the file and writes text to it.
bool writeInPlace(const char* path, std::string_view text)
{
    const int fd = openFile(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0)
        return false;
    return writeAndClose(fd, text);
}

// The name a file is written under before it takes path's place: beside
// it, so that the rename stays on one file system, and the process's own.
// A fixed buffer: a check out of memory still writes its verdict.
using TemporaryName = std::array<char, PATH_MAX + 32>;
bool temporaryName(const char* path, TemporaryName& name)
{
    const int n = std::snprintf(name.data(), name.size(), "%s.%ld.tmp", path, static_cast<long>(::getpid()));
    return n > 0 && static_cast<std::size_t>(n) < name.size();
}

// Writes text to a new file beside path and renames it into path's place,
// so that a write that fails (a full disk, a file size limit) leaves what
// stood there whole. Where the directory takes no new name but the file
// may be written (a judge that made the file for the check), it is
// written in place.
bool replaceFile(const char* path, std::string_view text)
{
    TemporaryName temporary{};
    if (!temporaryName(path, temporary))
        return false;
    const int fd = openFile(temporary.data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (fd < 0)
        return errno == EACCES && ::access(path, W_OK) == 0 && writeInPlace(path, text);
    const bool written = writeAll(fd, text);
    const bool closed = closeOnce(fd);
    if (written && closed && ::rename(temporary.data(), path) == 0)
        return true;
    (void)::unlink(temporary.data());
    return false;
}

}  // namespace

bool posix::closedAtStart(int fd) { return reservedStream(fd); }

void setArguments(int argc, char** argv)
{
    reserveStandardStreams();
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

OpenResult openForReading(const char* path)
{
    const int fd = openFile(path, O_RDONLY);
    if (fd < 0)
        return {std::nullopt, noResources(errno)};
    // A directory opens on POSIX but is no file to read. fstat never
    // waits, so no signal cuts it short: made once.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        (void)closeOnce(fd);
        return {};
    }
    return {fd};
}

std::optional<int> standardInput()
{
    if (reservedStream(STDIN_FILENO))
        return std::nullopt;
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
    const std::optional<int> fd = openForReading(path).handle;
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
    // A symbolic link stands for the file it names: that file is replaced.
    std::array<char, PATH_MAX> resolved{};
    struct stat st {};
    const char* target = path;
    if (::lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(path, resolved.data()) != nullptr)
        target = resolved.data();
    // A device or a FIFO cannot be replaced by a file: it is written
    // through, and a directory refuses the open.
    if (::stat(target, &st) == 0 && !S_ISREG(st.st_mode))
        return writeInPlace(target, text);
    return replaceFile(target, text);
}

bool writeFileInDirectory(const char* directory, const char* name, std::string_view text)
{
    const int dir = openFile(directory, O_RDONLY | O_DIRECTORY);
    if (dir < 0)
        return false;
    // O_NOFOLLOW refuses a symbolic link; O_NONBLOCK keeps a FIFO placed
    // there from holding the open, and the file is truncated only once it
    // is known to be a regular file with no other name.
    const int fd = outsideStandardStreams(retryInterrupted([&] {
        return ::openat(dir, name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    }));
    (void)closeOnce(dir);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        retryInterrupted([&] { return ::ftruncate(fd, 0); }) != 0) {
        (void)closeOnce(fd);
        return false;
    }
    return writeAndClose(fd, text);
}

}  // namespace platform
