// Memory that the check cannot do without: running out of it fails the
// check with a report, never crashes it.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

[[noreturn]] void failOutOfMemory();

// Makes any allocation through operator new that finds no memory end the
// check the same way.
void installOutOfMemoryHandler();

struct PlatformFree {
    void operator()(void* block) const;
};

// Raw memory from the platform; on failure the check ends.
void* allocateOrFail(std::size_t bytes);

// Asks for huge pages under [block, block + bytes) where the system offers
// them; a hint that may do nothing, never a failure.
void adviseHugePages(void* block, std::size_t bytes);

// An uninitialised array of n trivially copyable values; on failure the
// check ends.
template <typename T>
std::unique_ptr<T[], PlatformFree> allocateArray(std::size_t n)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::unique_ptr<T[], PlatformFree>(static_cast<T*>(allocateOrFail(n * sizeof(T))));
}
