// A growing sequence of 16-bit vertex numbers, two bytes a vertex.
//
// It holds the neighbour lists of the jury's graph and the contestant's
// vertex list. Memory comes in fixed chunks that are never moved or freed
// one by one, so growing it copies nothing and a huge list costs no more
// than its own size.
#pragma once

#include "memory.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

class VertexPool {
public:
    using Index = std::uint32_t;

    void push(std::int16_t vertex)
    {
        if ((size_ & kChunkMask) == 0)
            addChunk();
        chunks_[size_ >> kChunkBits][size_ & kChunkMask] = vertex;
        ++size_;
    }

    [[nodiscard]] std::int16_t operator[](Index i) const
    {
        return chunks_[i >> kChunkBits][i & kChunkMask];
    }

    [[nodiscard]] Index size() const { return size_; }

    // Calls f on every vertex from first to last.
    template <typename F>
    void forEach(F&& f) const
    {
        Index left = size_;
        for (std::size_t c = 0; left != 0; ++c) {
            const Index n = left < kChunkSize ? left : kChunkSize;
            const std::int16_t* chunk = chunks_[c].get();
            for (Index k = 0; k < n; ++k)
                f(chunk[k]);
            left -= n;
        }
    }

    // Empties the pool and gives its memory back.
    void reset()
    {
        for (auto& chunk : chunks_)
            chunk.reset();
        size_ = 0;
    }

private:
    static constexpr unsigned kChunkBits = 20;
    static constexpr Index kChunkSize = Index{1} << kChunkBits;
    static constexpr Index kChunkMask = kChunkSize - 1;
    // Just under 2^32 vertices in all (8 GiB), so that every size and index
    // fits in 32 bits.
    static constexpr std::size_t kMaxChunks = 4095;

    void addChunk()
    {
        const std::size_t next = size_ >> kChunkBits;
        if (next == kMaxChunks)
            failOutOfMemory();
        chunks_[next] = allocateArray<std::int16_t>(kChunkSize);
    }

    std::array<std::unique_ptr<std::int16_t[], PlatformFree>, kMaxChunks> chunks_{};
    Index size_ = 0;
};
