// Plain decimal tokens scanned in place, shared by the stream's exact
// reader and the runs of plain numbers (number_run.hpp): the class of each
// byte from one table look-up, and the scan of one token.
#pragma once

#include "char_set.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

// What the reading loops need to know of a byte, from one table look-up:
// a digit's value (0 to 9), or that it is a separator, or neither. A 0 is
// neither, so a 0 after the data stops every such loop.
inline constexpr unsigned char kSeparatorClass = 16;
inline constexpr unsigned char kOtherClass = 32;
inline constexpr std::array<unsigned char, 256> kCharClass = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        table[c] = byte >= '0' && byte <= '9' ? static_cast<unsigned char>(byte - '0')
                   : Separators.contains(byte) ? kSeparatorClass
                                                : kOtherClass;
    }
    return table;
}();

constexpr bool isSeparator(unsigned char c) { return kCharClass[c] == kSeparatorClass; }

// A decimal token scanned in place: where it starts after the separators,
// where its digits end, their value (meaningful for up to nine digits) and
// the class of the byte that stopped them. A plain number is one that a
// separator stops; the 0 after the buffered data stops every scan.
struct PlainToken {
    const unsigned char* start;
    const unsigned char* end;
    std::uint32_t value;
    unsigned char stop;

    [[nodiscard]] std::size_t digits() const { return static_cast<std::size_t>(end - start); }
};

inline PlainToken scanPlainToken(const unsigned char* p)
{
    while (isSeparator(*p))
        ++p;
    const unsigned char* const start = p;
    std::uint32_t value = 0;
    unsigned char kind = 0;
    for (; (kind = kCharClass[*p]) < 10; ++p)
        value = value * 10 + kind;
    return {start, p, value, kind};
}
