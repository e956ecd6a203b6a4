// The platform the fuzz harness runs the check on, in its own process and
// over and over: the POSIX command line, environment and files
// (platform/posix/platform_posix.cpp) and, in place of the process's own
// side, this file. The console and standard output go to memory and are
// never a terminal, so no colour code or tone is ever sent; the exit throws
// RunEnded back to the harness; memory blocks are kept for the next run.
#include "fuzz_platform.hpp"
#include "platform.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string consoleBytes;
std::string outputBytes;

// The check takes its memory in large blocks that live until the run ends.
// The sanitizer's allocator maps and unmaps blocks that large one by one,
// which cost nine tenths of the fuzzer's time; so a block that a run gives
// back is kept and handed out again, its start filled with junk as fresh
// memory's is.
struct Block {
    void* memory;
    std::size_t bytes;
};

class Blocks {
public:
    Blocks() = default;
    Blocks(const Blocks&) = delete;
    Blocks& operator=(const Blocks&) = delete;
    ~Blocks()
    {
        for (const Block& b : spare_)
            std::free(b.memory);
    }

    void* take(std::size_t bytes)
    {
        const auto reusable = std::ranges::find(spare_, bytes, &Block::bytes);
        Block block{nullptr, bytes};
        if (reusable != spare_.end()) {
            block = *reusable;
            spare_.erase(reusable);
            std::memset(block.memory, 0xbe, std::min<std::size_t>(bytes, 4096));
        } else {
            block.memory = std::malloc(bytes);
            if (block.memory == nullptr)
                return nullptr;
        }
        handedOut_.push_back(block);
        return block.memory;
    }

    // A block that was never handed out is a fault of the check's.
    void giveBack(void* memory)
    {
        const auto given = std::ranges::find(handedOut_, memory, &Block::memory);
        if (given == handedOut_.end())
            std::abort();
        spare_.push_back(*given);
        handedOut_.erase(given);
    }

private:
    std::vector<Block> handedOut_;
    std::vector<Block> spare_;
};

Blocks blocks;

}  // namespace

namespace fuzz_platform {

void startRun()
{
    consoleBytes.clear();
    outputBytes.clear();
}

std::string_view console() { return consoleBytes; }
std::string_view standardOutput() { return outputBytes; }

}  // namespace fuzz_platform

namespace platform {

void writeConsole(int /*colour*/, std::string_view utf8) { consoleBytes.append(utf8); }

void sound(unsigned /*hertz*/, unsigned /*milliseconds*/) {}

bool writeStandardOutput(std::string_view bytes)
{
    outputBytes.append(bytes);
    return true;
}

void* allocate(std::size_t bytes) { return blocks.take(bytes); }
void adviseHugePages(void* /*block*/, std::size_t /*bytes*/) {}
void release(void* block) { blocks.giveBack(block); }

void exitProcess(int code) { throw fuzz_platform::RunEnded{code}; }

}  // namespace platform
