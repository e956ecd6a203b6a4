// The system calls both parts of the POSIX platform layer make, each with
// its rule for a call that a signal cuts short.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string_view>

#include <unistd.h>

namespace platform::posix {

// Whether standard stream fd (0, 1 or 2) was closed when the program
// started; setArguments holds such a stream on the null device.
bool closedAtStart(int fd);

// Calls f until it is not interrupted by a signal: a call that a signal
// cut short did nothing, so it is simply made again. Used for open, read,
// write and ftruncate; never for close (see closeOnce).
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
inline bool closeOnce(int fd) { return ::close(fd) == 0; }

// Writes all of text, going on after short writes; false when a write
// fails. An interrupted write wrote nothing and is made again; one that a
// signal cut short after some bytes returns their count, and the loop goes
// on from there.
inline bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = retryInterrupted([&] { return ::write(fd, text.data(), text.size()); });
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace platform::posix
