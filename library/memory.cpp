#include "memory.hpp"

#include "cp866.hpp"
#include "platform.hpp"
#include "verdict.hpp"

#include <new>

namespace {
constexpr Message kOutOfMemory{u8"Недостаточно памяти"_cp866, "Out of memory"};
}

void failOutOfMemory() { finish(Verdict::CheckFailed, text(kOutOfMemory)); }

void installOutOfMemoryHandler() { std::set_new_handler(failOutOfMemory); }

void PlatformFree::operator()(void* block) const { platform::release(block); }

void adviseHugePages(void* block, std::size_t bytes) { platform::adviseHugePages(block, bytes); }

void* allocateOrFail(std::size_t bytes)
{
    void* block = platform::allocate(bytes);
    if (block == nullptr)
        failOutOfMemory();
    return block;
}
