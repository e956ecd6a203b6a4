// A set of 8-bit characters, tested in a couple of instructions.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

class CharSet {
public:
    constexpr CharSet() = default;
    constexpr CharSet(std::initializer_list<unsigned char> members)
    {
        for (const unsigned char c : members)
            words_[c >> 6] |= std::uint64_t{1} << (c & 63);
    }

    [[nodiscard]] constexpr bool contains(unsigned char c) const
    {
        return ((words_[c >> 6] >> (c & 63)) & 1) != 0;
    }

private:
    std::array<std::uint64_t, 4> words_{};
};

// Tab, LF, CR and blank: what separates tokens in every file.
inline constexpr CharSet Separators{9, 10, 13, 32};
inline constexpr CharSet NoChars{};

// The current character of a stream whose data has ended (Ctrl-Z).
inline constexpr unsigned char EndMark = 26;
