// The platform layer on a POSIX system.
#include "platform.hpp"

#include "cp866.hpp"
#include "short_string.hpp"

#include <array>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

int savedArgc = 0;
char** savedArgv = nullptr;

constexpr int kConsole = STDERR_FILENO;

bool consoleIsTerminal()
{
    static const bool terminal = isatty(kConsole) == 1;
    return terminal;
}

// Writes all of text, retrying after interruptions; false when a write
// fails.
bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

int openRetrying(const char* path, int flags)
{
    int fd = -1;
    do {
        fd = ::open(path, flags | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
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
    // A console whose reader has gone must not kill the check before it
    // exits with its verdict; such a write just fails.
    ::signal(SIGPIPE, SIG_IGN);
}

int argumentCount() { return savedArgc > 0 ? savedArgc - 1 : 0; }

const char* argument(int index)
{
    if (index < 0 || index >= savedArgc || savedArgv[index] == nullptr)
        return "";
    return savedArgv[index];
}

void writeConsole(int colour, std::string_view text)
{
    // A report is at most 255 bytes; each becomes at most three UTF-8 bytes.
    std::array<char, 8 + 3 * 256> out{};
    std::size_t n = 0;
    if (consoleIsTerminal()) {
        const std::string_view code = kColourCodes[static_cast<std::size_t>(colour) & 15];
        for (const char c : code)
            out[n++] = c;
    }
    // Every byte goes out as its screen glyph, so that a contestant's bytes
    // quoted in a comment cannot drive the terminal.
    for (const char c : text.substr(0, ShortString::kCapacity)) {
        const cp866::Utf8Glyph& g = cp866::utf8Glyph(static_cast<unsigned char>(c));
        for (std::size_t k = 0; k < g.size; ++k)
            out[n++] = g.bytes[k];
    }
    // The console has no one to report a failure to.
    (void)writeAll(kConsole, {out.data(), n});
}

void sound(unsigned /*hertz*/, unsigned /*milliseconds*/)
{
    // A terminal's bell is the only speaker there is; pitch and length are
    // the terminal's.
    if (consoleIsTerminal())
        (void)writeAll(kConsole, "\a");
}

std::optional<int> openForReading(const char* path)
{
    const int fd = openRetrying(path, O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    // A directory opens on POSIX but is no file to read.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return fd;
}

std::optional<std::size_t> readFile(int handle, std::span<unsigned char> buffer)
{
    for (;;) {
        const ssize_t n = ::read(handle, buffer.data(), buffer.size());
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            return std::nullopt;
    }
}

void closeFile(int handle) { ::close(handle); }

std::optional<std::int64_t> fileSize(const char* path)
{
    const std::optional<int> fd = openForReading(path);
    if (!fd)
        return std::nullopt;
    struct stat st {};
    const bool ok = ::fstat(*fd, &st) == 0;
    ::close(*fd);
    if (!ok)
        return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

bool writeNewFile(const char* path, std::string_view text)
{
    const int fd = openRetrying(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, text);
    // A file left half written would be read as a verdict: empty it.
    if (!written)
        (void)::ftruncate(fd, 0);
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

void* allocate(std::size_t bytes) { return std::malloc(bytes); }
void release(void* block) { std::free(block); }

void exitProcess(int code) { ::_exit(code); }

}  // namespace platform
