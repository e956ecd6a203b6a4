// The colour classes of one node of the dense engine's search
// (dense_engine.cpp): independent sets of the complement as bitsets, each
// with a height and the part of it not yet used to refute a vertex, and for
// each vertex the classes that hold it.
#pragma once

#include "vertex_index.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace jury::dense {

using Word = std::uint64_t;
constexpr int kWordBits = 64;

// The bits set in x (std::popcount without a processor's instruction is a
// library call).
constexpr int countBits(Word x)
{
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

// What Classes::single finds besides the one member.
constexpr int kNone = -1;  // no member
constexpr int kMany = -2;  // two or more

// The classes of one node's colouring: independent sets as bitsets, each
// with its height and the part of it not yet used by a refutation.
class Classes {
public:
    explicit Classes(int n) : head_(index(n), kNone) {}

    void clear()
    {
        for (const Entry& e : entries_)
            head_[index(e.vertex)] = kNone;
        entries_.clear();
        used_.clear();
        count_ = 0;
    }
    [[nodiscard]] int count() const { return count_; }

    void add(const std::vector<int>& members, std::int64_t height, std::size_t words)
    {
        words_ = words;
        if (bits_.size() < (index(count_) + 1) * words_) {
            bits_.resize((index(count_) + 1) * words_);
            height_.resize(index(count_) + 1);
            left_.resize(index(count_) + 1);
            low_.resize(index(count_) + 1);
            high_.resize(index(count_) + 1);
            size_.resize(index(count_) + 1);
        }
        const int c = count_++;
        std::fill(mutableBits(c), mutableBits(c) + words_, Word{0});
        height_[index(c)] = height;
        left_[index(c)] = height;
        size_[index(c)] = 0;
        low_[index(c)] = words_;
        high_[index(c)] = 0;
        for (const int v : members)
            insert(c, v);
    }

    [[nodiscard]] const Word* bits(int c) const { return bits_.data() + index(c) * words_; }
    [[nodiscard]] std::size_t low(int c) const { return low_[index(c)]; }
    [[nodiscard]] std::size_t high(int c) const { return high_[index(c)]; }
    [[nodiscard]] std::int64_t left(int c) const { return left_[index(c)]; }
    // True when the class is `height` high and none of it is used.
    [[nodiscard]] bool whole(int c, std::int64_t height) const
    {
        return height_[index(c)] == height && left_[index(c)] == height;
    }
    void use(int c, std::int64_t share)
    {
        left_[index(c)] -= share;
        used_.push_back({c, share});
    }
    // What use() took since the log was `size` long goes back.
    [[nodiscard]] std::size_t logSize() const { return used_.size(); }
    void undo(std::size_t size)
    {
        for (; used_.size() > size; used_.pop_back())
            left_[index(used_.back().klass)] += used_.back().share;
    }

    // The one member of class c in `live`, or kNone or kMany.
    [[nodiscard]] int single(int c, const Word* live) const
    {
        const Word* mine = bits(c);
        int found = kNone;
        for (std::size_t w = low_[index(c)]; w <= high_[index(c)] && w < words_; ++w)
            if (const Word both = mine[w] & live[w]; both != 0) {
                if (found != kNone || (both & (both - 1)) != 0)
                    return kMany;
                found = static_cast<int>(w) * kWordBits + std::countr_zero(both);
            }
        return found;
    }

    [[nodiscard]] int size(int c) const { return size_[index(c)]; }

    // Calls f(c) for each class c that holds v.
    template <typename F>
    void forClassesOf(int v, F&& f) const
    {
        for (int e = head_[index(v)]; e != kNone; e = entries_[index(e)].next)
            if (entries_[index(e)].klass != kNone)
                f(entries_[index(e)].klass);
    }

    void insert(int c, int v)
    {
        const std::size_t w = index(v / kWordBits);
        mutableBits(c)[w] |= Word{1} << (v % kWordBits);
        low_[index(c)] = std::min(low_[index(c)], w);
        high_[index(c)] = std::max(high_[index(c)], w);
        ++size_[index(c)];
        entries_.push_back({c, v, head_[index(v)]});
        head_[index(v)] = static_cast<int>(entries_.size()) - 1;
    }
    void erase(int c, int v)
    {
        mutableBits(c)[index(v / kWordBits)] &= ~(Word{1} << (v % kWordBits));
        --size_[index(c)];
        for (int e = head_[index(v)]; e != kNone; e = entries_[index(e)].next)
            if (entries_[index(e)].klass == c)
                entries_[index(e)].klass = kNone;
    }

private:
    // One vertex in one class, in a list of the vertex's classes.
    struct Entry {
        int klass;  // kNone once the vertex left it
        int vertex;
        int next;
    };

    Word* mutableBits(int c) { return bits_.data() + index(c) * words_; }

    std::size_t words_ = 0;
    int count_ = 0;
    std::vector<Word> bits_;
    std::vector<std::int64_t> height_;
    std::vector<std::int64_t> left_;
    std::vector<std::size_t> low_;
    std::vector<std::size_t> high_;
    std::vector<int> size_;
    std::vector<Entry> entries_;
    std::vector<int> head_;  // head_[v]: v's last entry, kNone for none
    struct Use {
        int klass;
        std::int64_t share;
    };
    std::vector<Use> used_;
};

// Counts a class each, all back to zero at next() in O(1): a count is
// current while its stamp is.
class Counts {
public:
    // Starts a new count over `classes` classes; returns its stamp.
    std::uint64_t next(int classes)
    {
        if (stamp_.size() < index(classes)) {
            stamp_.resize(index(classes), 0);
            count_.resize(index(classes), 0);
        }
        return ++now_;
    }
    // Adds one to class c's count in the count `now`; returns the count.
    int add(int c, std::uint64_t now)
    {
        if (stamp_[index(c)] != now) {
            stamp_[index(c)] = now;
            count_[index(c)] = 0;
        }
        return ++count_[index(c)];
    }

private:
    std::uint64_t now_ = 0;
    std::vector<std::uint64_t> stamp_;
    std::vector<int> count_;
};

}  // namespace jury::dense
