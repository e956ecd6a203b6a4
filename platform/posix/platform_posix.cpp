// The platform layer on a POSIX system.
#include "platform.hpp"

#include <array>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

int savedArgc = 0;
char** savedArgv = nullptr;

constexpr int kConsole = STDERR_FILENO;

// Calls f until it is not interrupted by a signal: a call that a signal
// cut short did nothing, so it is simply made again. Used for open, read
// and write; never for close (see closeOnce).
template <typename F>
auto retryInterrupted(F f)
{
    for (;;) {
        const auto result = f();
        if (!(result < 0 && errno == EINTR))
            return result;
    }
}

// close() is made once: on Linux the descriptor is gone even when close
// reports EINTR, and a retry could close a descriptor that another open
// has just been given.
bool closeOnce(int fd) { return ::close(fd) == 0; }

bool consoleIsTerminal()
{
    static const bool terminal = isatty(kConsole) == 1;
    return terminal;
}

// Writes all of text, going on after short writes; false when a write
// fails.
bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = retryInterrupted([&] { return ::write(fd, text.data(), text.size()); });
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

int openFile(const char* path, int flags)
{
    return retryInterrupted([&] { return ::open(path, flags | O_CLOEXEC | O_NOCTTY, 0666); });
}

// SGR foreground codes of the 16 palette colours. Light grey (7) is the
// terminal's own default foreground, so nothing needs resetting at exit.
constexpr std::array<std::string_view, 16> kColourCodes = {
    "\x1b[30m", "\x1b[34m", "\x1b[32m", "\x1b[36m", "\x1b[31m", "\x1b[35m", "\x1b[33m", "\x1b[39m",
    "\x1b[90m", "\x1b[94m", "\x1b[92m", "\x1b[96m", "\x1b[91m", "\x1b[95m", "\x1b[93m", "\x1b[97m",
};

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

void writeConsole(int colour, std::string_view utf8)
{
    if (consoleIsTerminal())
        (void)writeAll(kConsole, kColourCodes[static_cast<std::size_t>(colour) & 15]);
    (void)writeAll(kConsole, utf8);
}

void sound(unsigned /*hertz*/, unsigned /*milliseconds*/)
{
    // A terminal's bell is the only speaker there is; pitch and length are
    // the terminal's.
    if (consoleIsTerminal())
        (void)writeAll(kConsole, "\a");
}

bool writeStandardOutput(std::string_view bytes) { return writeAll(STDOUT_FILENO, bytes); }

std::optional<int> openForReading(const char* path)
{
    const int fd = openFile(path, O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    // A directory opens on POSIX but is no file to read.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        (void)closeOnce(fd);
        return std::nullopt;
    }
    return fd;
}

int standardInput() { return STDIN_FILENO; }

std::optional<std::size_t> readBlock(int handle, std::span<unsigned char> buffer)
{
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
    const bool ok = ::fstat(*fd, &st) == 0;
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
    // A file left half written would be read as a verdict: empty it.
    if (!written)
        (void)retryInterrupted([&] { return ::ftruncate(fd, 0); });
    const bool closed = closeOnce(fd);
    return written && closed;
}

void* allocate(std::size_t bytes) { return std::malloc(bytes); }
void release(void* block) { std::free(block); }

void adviseHugePages(void* block, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    (void)::madvise(block, bytes, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

void exitProcess(int code) { ::_exit(code); }

}  // namespace platform
