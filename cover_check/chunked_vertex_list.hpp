// An append-only list of 16-bit vertex numbers in chunks, two bytes a
// vertex.
//
// It holds the neighbour lists of the jury's graph, the edges of the
// problem's input and the contestant's vertex list. Memory comes in fixed
// chunks that are never moved or freed one by one, so growing it copies
// nothing and a huge list costs no more than its own size.
#pragma once

#include "memory.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class ChunkedVertexList {
public:
    using Index = std::uint32_t;

    void push(std::int16_t vertex)
    {
        if (next_ == chunkEnd_)
            addChunk();
        *next_++ = vertex;
    }

    // The free part of the last chunk, empty when it is full or there is
    // none yet: the place to write vertices to before commit() adds them.
    // Only push() takes a new chunk.
    [[nodiscard]] std::span<std::int16_t> freeSpace() const { return {next_, chunkEnd_}; }

    // Adds the n vertices written at the start of freeSpace().
    void commit(std::size_t n) { next_ += n; }

    [[nodiscard]] Index size() const
    {
        return chunkCount_ == 0 ? 0 : lastChunkStart() + static_cast<Index>(next_ - (chunkEnd_ - kChunkSize));
    }

    // Calls f on every vertex from first to last.
    template <typename F>
    void forEach(F&& f) const
    {
        Index left = size();
        for (std::size_t c = 0; left != 0; ++c) {
            const Index n = left < kChunkSize ? left : kChunkSize;
            const std::int16_t* chunk = chunks_[c];
            for (Index k = 0; k < n; ++k)
                f(chunk[k]);
            left -= n;
        }
    }

    // Calls f on the vertices from index first on, in order, until f
    // returns false; f must return false at some vertex of the list.
    template <typename F>
    void scanFrom(Index first, F&& f) const
    {
        std::size_t c = first >> kChunkBits;
        const std::int16_t* p = chunks_[c] + (first & kChunkMask);
        const std::int16_t* end = chunks_[c] + kChunkSize;
        while (f(*p)) {
            if (++p == end) {
                p = chunks_[++c];
                end = p + kChunkSize;
            }
        }
    }

    // The first vertex from index first on for which stop holds; stop must
    // hold at some vertex of the list. Looks at eight vertices at a time,
    // then four, and never at the free space.
    template <typename Stop>
    [[nodiscard]] std::int16_t firstWhere(Index first, Stop stop) const
    {
        std::size_t c = first >> kChunkBits;
        const std::int16_t* p = chunks_[c] + (first & kChunkMask);
        for (;; p = chunks_[++c]) {
            const std::int16_t* const end = c + 1 == chunkCount_ ? next_ : chunks_[c] + kChunkSize;
            // All of a group tested, without a branch each.
            const auto at = [&p, &stop](int k) { return static_cast<unsigned>(stop(p[k])); };
            while (end - p >= 8 && (at(0) | at(1) | at(2) | at(3) | at(4) | at(5) | at(6) | at(7)) == 0)
                p += 8;
            while (end - p >= 4 && (at(0) | at(1) | at(2) | at(3)) == 0)
                p += 4;
            for (; p != end; ++p) {
                if (stop(*p))
                    return *p;
            }
        }
    }

    // Empties the list and gives its memory back.
    void reset()
    {
        for (auto& block : blocks_)
            block.reset();
        chunks_.fill(nullptr);
        chunkCount_ = 0;
        next_ = chunkEnd_ = nullptr;
    }

private:
    static constexpr unsigned kChunkBits = 20;
    static constexpr Index kChunkSize = Index{1} << kChunkBits;
    static constexpr Index kChunkMask = kChunkSize - 1;
    // Just under 2^32 vertices in all (8 GiB), so that every size and index
    // fits in 32 bits.
    static constexpr std::size_t kMaxChunks = 4095;

    [[nodiscard]] Index lastChunkStart() const { return static_cast<Index>(chunkCount_ - 1) << kChunkBits; }

    // A chunk is one huge page of the processor (2 MiB) where the system
    // has them. The first chunk of a list takes small pages: most lists are
    // short, and a huge page is all resident at its first touch. Later
    // chunks lie on a 2 MiB boundary of a block 2 MiB longer, whose
    // untouched pages cost nothing, and take huge pages: each saves 511
    // page faults.
    static constexpr std::size_t kChunkBytes = kChunkSize * sizeof(std::int16_t);

    void addChunk()
    {
        if (chunkCount_ == kMaxChunks)
            failOutOfMemory();
        const bool huge = chunkCount_ != 0;
        auto& block = blocks_[chunkCount_];
        block = allocateArray<std::int16_t>(huge ? 2 * kChunkSize : kChunkSize);
        std::int16_t* chunk = block.get();
        if (huge) {
            const auto address = reinterpret_cast<std::uintptr_t>(chunk);
            const std::uintptr_t aligned = (address + kChunkBytes - 1) & ~std::uintptr_t{kChunkBytes - 1};
            chunk += (aligned - address) / sizeof(std::int16_t);
            adviseHugePages(chunk, kChunkBytes);
        }
        chunks_[chunkCount_++] = chunk;
        next_ = chunk;
        chunkEnd_ = next_ + kChunkSize;
    }

    // The memory of each chunk, and where the chunk starts in it.
    std::array<std::unique_ptr<std::int16_t[], PlatformFree>, kMaxChunks> blocks_{};
    std::array<std::int16_t*, kMaxChunks> chunks_{};
    std::size_t chunkCount_ = 0;
    // The free part of the last chunk; empty before the first.
    std::int16_t* next_ = nullptr;
    std::int16_t* chunkEnd_ = nullptr;
};
