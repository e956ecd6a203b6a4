// A string of at most 255 bytes, the only string the checker builds.
//
// Every message, token and report line is one of these. Appending never
// fails: whatever does not fit is cut off, so a message built from a long
// token or file name is simply shortened.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class ShortString {
public:
    static constexpr std::size_t kCapacity = 255;

    constexpr ShortString() = default;
    constexpr ShortString(std::string_view text) { append(text); }  // NOLINT: implicit on purpose

    constexpr ShortString& append(std::string_view text)
    {
        const std::size_t room = kCapacity - size_;
        const std::size_t n = text.size() < room ? text.size() : room;
        for (std::size_t i = 0; i < n; ++i)
            bytes_[size_ + i] = text[i];
        size_ = static_cast<std::uint8_t>(size_ + n);
        return *this;
    }

    constexpr ShortString& append(char c)
    {
        if (size_ < kCapacity)
            bytes_[size_++] = c;
        return *this;
    }

    [[nodiscard]] constexpr std::size_t size() const { return size_; }
    [[nodiscard]] constexpr bool empty() const { return size_ == 0; }
    [[nodiscard]] constexpr std::string_view view() const { return {bytes_.data(), size_}; }
    constexpr operator std::string_view() const { return view(); }  // NOLINT: implicit on purpose

private:
    std::array<char, kCapacity> bytes_{};
    std::uint8_t size_ = 0;
};

// Joins any number of pieces, cutting the result at 255 bytes.
template <typename... Pieces>
constexpr ShortString concat(const Pieces&... pieces)
{
    ShortString s;
    (s.append(std::string_view(pieces)), ...);
    return s;
}

// The decimal form of a number, with a minus sign when negative and no
// leading blanks or zeros.
constexpr ShortString decimal(std::int64_t value)
{
    std::array<char, 20> digits{};
    std::size_t n = 0;
    // Work on the magnitude as unsigned so that the smallest value has one.
    std::uint64_t magnitude = value < 0 ? 0u - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    ShortString s;
    if (value < 0)
        s.append('-');
    while (n > 0)
        s.append(digits[--n]);
    return s;
}
