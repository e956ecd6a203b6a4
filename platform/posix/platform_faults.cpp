// Fault injection beneath the platform layer, for the reliability tests.
//
// A test build of the check links this file together with the real
// platform layer and the linker options of check_platform_faults
// (--wrap=open,openat,read,write,ftruncate,close,malloc and operator new),
// so that every one of
// those calls made by the platform layer comes here first. Without any of
// the variables below each call goes straight through; with them, chosen
// calls fail the way a broken disk, a full disk, exhausted memory or a
// stream of signals would. The shipped check never links this file.
//
//   CHECK_FAULT_READ_FILE=path CHECK_FAULT_READ_AT=n
//       reads of that file deliver its bytes before offset n (a short read
//       where a block would cross it), then fail with EIO; a file of n
//       bytes or fewer fails where it would report its end;
//   CHECK_FAULT_OPEN_AT=k
//       the k-th open of any file (counting from 1) fails with ENOENT;
//   CHECK_FAULT_RESULT=create | close | write:n
//       for the file opened for writing: the open fails, the close fails
//       after closing, or the first n bytes are written and every later
//       write fails with ENOSPC;
//   CHECK_FAULT_ALLOC_AT=k
//       the k-th allocation (counting from 1, malloc and operator new
//       alike) finds no memory;
//   CHECK_FAULT_ALLOC_FROM=k
//       the k-th allocation and every one after it find no memory;
//   CHECK_FAULT_EINTR=n
//       every call of open, openat, read, write and ftruncate is cut short by a
//       signal n times in a row, failing with EINTR having done nothing,
//       before it goes through (1: every other call fails). The faults
//       above see only the calls that go through. close is left alone: it
//       is never made again (see closeOnce in the platform layer).
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <new>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_openat(int directory, const char* path, int flags, ...);
ssize_t __real_read(int fd, void* buffer, size_t count);
ssize_t __real_write(int fd, const void* buffer, size_t count);
int __real_ftruncate(int fd, off_t length);
int __real_close(int fd);
void* __real_malloc(size_t bytes);
void* __real__Znwm(size_t bytes);
}

namespace {

std::optional<std::size_t> numberVariable(const char* name, std::string_view prefix = {})
{
    const char* text = std::getenv(name);
    if (text == nullptr)
        return std::nullopt;
    std::string_view value = text;
    if (!value.starts_with(prefix))
        return std::nullopt;
    value.remove_prefix(prefix.size());
    std::size_t n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc{} || end != value.data() + value.size())
        return std::nullopt;
    return n;
}

bool variableIs(const char* name, std::string_view expected)
{
    const char* text = std::getenv(name);
    return text != nullptr && expected == text;
}

struct Faults {
    std::string_view readFile;
    std::optional<std::size_t> readAt;
    std::optional<std::size_t> openAt;
    bool failCreate = false;
    bool failClose = false;
    std::optional<std::size_t> writeAt;
    std::optional<std::size_t> allocationAt;
    std::optional<std::size_t> allocationFrom;
    std::size_t interruptions = 0;
};

const Faults& faults()
{
    static const Faults chosen = [] {
        Faults f;
        const char* readFile = std::getenv("CHECK_FAULT_READ_FILE");
        f.readFile = readFile == nullptr ? "" : readFile;
        f.readAt = numberVariable("CHECK_FAULT_READ_AT");
        f.openAt = numberVariable("CHECK_FAULT_OPEN_AT");
        f.failCreate = variableIs("CHECK_FAULT_RESULT", "create");
        f.failClose = variableIs("CHECK_FAULT_RESULT", "close");
        f.writeAt = numberVariable("CHECK_FAULT_RESULT", "write:");
        f.allocationAt = numberVariable("CHECK_FAULT_ALLOC_AT");
        f.allocationFrom = numberVariable("CHECK_FAULT_ALLOC_FROM");
        f.interruptions = numberVariable("CHECK_FAULT_EINTR").value_or(0);
        return f;
    }();
    return chosen;
}

// What each open descriptor is to the faults: the file whose reads fail,
// or the file being written.
enum class Watch : unsigned char { None, Read, Write };
constexpr int kDescriptors = 1024;
std::array<Watch, kDescriptors> watched{};

Watch& watchOf(int fd)
{
    static Watch unwatched = Watch::None;
    if (fd < 0 || fd >= kDescriptors) {
        unwatched = Watch::None;
        return unwatched;
    }
    return watched[static_cast<std::size_t>(fd)];
}

// How many bytes may pass at the descriptor's position before offset
// limit: 0 once it is reached (the call then fails).
std::size_t allowedBefore(int fd, std::size_t limit, std::size_t count)
{
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0 || static_cast<std::size_t>(at) >= limit)
        return 0;
    return std::min(count, limit - static_cast<std::size_t>(at));
}

// True when this call is to fail with EINTR: the first interruptions
// attempts of each call do. The calls are made one at a time and an
// interrupted one is made again at once, so one count of the attempts in a
// row serves every wrapped function.
bool interrupted()
{
    static std::size_t inARow = 0;
    if (inARow == faults().interruptions) {
        inARow = 0;
        return false;
    }
    ++inARow;
    errno = EINTR;
    return true;
}

// The faults of an open, before and after the real one: open of a path,
// or openat of a name in a directory.
template <typename Open>
int openWithFaults(const char* path, int flags, Open realOpen)
{
    if (interrupted())
        return -1;
    static std::size_t opens = 0;
    if (faults().openAt && ++opens == *faults().openAt) {
        errno = ENOENT;
        return -1;
    }
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    if (writing && faults().failCreate) {
        errno = EACCES;
        return -1;
    }
    const int fd = realOpen();
    if (writing)
        watchOf(fd) = Watch::Write;
    else
        watchOf(fd) = faults().readAt && faults().readFile == path ? Watch::Read : Watch::None;
    return fd;
}

mode_t modeOf(int flags, va_list rest)
{
    return (flags & O_CREAT) != 0 ? va_arg(rest, mode_t) : 0;
}

// True when this allocation is to find no memory.
bool allocationFails()
{
    static std::size_t count = 0;
    ++count;
    return (faults().allocationAt && count == *faults().allocationAt) ||
           (faults().allocationFrom && count >= *faults().allocationFrom);
}

}  // namespace

extern "C" int __wrap_open(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return openWithFaults(path, flags, [&] { return __real_open(path, flags, mode); });
}

extern "C" int __wrap_openat(int directory, const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return openWithFaults(path, flags, [&] { return __real_openat(directory, path, flags, mode); });
}

extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t count)
{
    if (interrupted())
        return -1;
    if (watchOf(fd) == Watch::Read) {
        count = allowedBefore(fd, *faults().readAt, count);
        if (count == 0) {
            errno = EIO;
            return -1;
        }
    }
    return __real_read(fd, buffer, count);
}

extern "C" ssize_t __wrap_write(int fd, const void* buffer, size_t count)
{
    if (interrupted())
        return -1;
    if (watchOf(fd) == Watch::Write && faults().writeAt) {
        count = allowedBefore(fd, *faults().writeAt, count);
        if (count == 0) {
            errno = ENOSPC;
            return -1;
        }
    }
    return __real_write(fd, buffer, count);
}

extern "C" int __wrap_ftruncate(int fd, off_t length)
{
    if (interrupted())
        return -1;
    return __real_ftruncate(fd, length);
}

extern "C" int __wrap_close(int fd)
{
    const bool failing = watchOf(fd) == Watch::Write && faults().failClose;
    watchOf(fd) = Watch::None;
    const int result = __real_close(fd);
    if (failing) {
        errno = EIO;
        return -1;
    }
    return result;
}

extern "C" void* __wrap_malloc(size_t bytes)
{
    if (allocationFails()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __real_malloc(bytes);
}

// operator new(std::size_t): on no memory, the new handler is called, as
// the real one does, and the allocation tried again; with no handler it
// throws.
extern "C" void* __wrap__Znwm(size_t bytes)
{
    while (allocationFails()) {
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
    return __real__Znwm(bytes);
}
