// The POSIX platform layer's process side: the console, the tone, standard
// output, memory and the exit. The shipped programs link it with
// platform_posix.cpp; a harness that runs the check inside itself links a
// side of its own instead (fuzz/platform_fuzz.cpp).
#include "platform.hpp"
#include "posix_calls.hpp"

#include <array>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

using posix::writeAll;

constexpr int kConsole = STDERR_FILENO;

bool consoleIsTerminal()
{
    // isatty only asks the driver and never waits, so no signal cuts it
    // short: made once.
    static const bool terminal = isatty(kConsole) == 1;
    return terminal;
}

// SGR foreground codes of the 16 palette colours. Light grey (7) is the
// terminal's own default foreground, so nothing needs resetting at exit.
constexpr std::array<std::string_view, 16> kColourCodes = {
    "\x1b[30m", "\x1b[34m", "\x1b[32m", "\x1b[36m", "\x1b[31m", "\x1b[35m", "\x1b[33m", "\x1b[39m",
    "\x1b[90m", "\x1b[94m", "\x1b[92m", "\x1b[96m", "\x1b[91m", "\x1b[95m", "\x1b[93m", "\x1b[97m",
};

}  // namespace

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

bool writeStandardOutput(std::string_view bytes)
{
    return !posix::closedAtStart(STDOUT_FILENO) && writeAll(STDOUT_FILENO, bytes);
}

void* allocate(std::size_t bytes) { return std::malloc(bytes); }
void release(void* block) { std::free(block); }

void adviseHugePages(void* block, std::size_t bytes)
{
    // Only advice: where the system has no huge pages, or refuses, the
    // memory is as good as before.
#ifdef MADV_HUGEPAGE
    (void)::madvise(block, bytes, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

void exitProcess(int code) { ::_exit(code); }

}  // namespace platform
