// Names and console text between the system's UTF-16 and the 8-bit strings
// the rest of the checker passes around.
//
// A Windows file name is any sequence of 16-bit units: surrogates need not
// come in pairs. It is kept as WTF-8, which is UTF-8 that also encodes a
// lone surrogate as the three bytes its code point would take, so that
// turning it back gives the very same units. A pair becomes the four bytes
// of its code point, as in UTF-8. Valid UTF-8 text reads as itself.
//
// Pure and free of <windows.h>: the unit type is a template parameter
// (wchar_t on Windows, char16_t in the tests of other systems).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::windows {

inline constexpr char32_t kReplacement = 0xFFFD;

constexpr bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
constexpr bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// Appends the one to four bytes of a code point up to U+10FFFF, a lone
// surrogate included.
inline void appendCodePoint(std::string& out, char32_t cp)
{
    const auto byte = [&out](char32_t b) { out += static_cast<char>(static_cast<unsigned char>(b)); };
    if (cp < 0x80) {
        byte(cp);
    } else if (cp < 0x800) {
        byte(0xC0 | (cp >> 6));
        byte(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        byte(0xE0 | (cp >> 12));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    } else {
        byte(0xF0 | (cp >> 18));
        byte(0x80 | ((cp >> 12) & 0x3F));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    }
}

template <typename Unit>
std::string toWtf8(std::basic_string_view<Unit> units)
{
    static_assert(sizeof(Unit) == 2, "UTF-16 units");
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto unit = static_cast<char32_t>(static_cast<std::uint16_t>(units[i]));
        const bool paired = isHighSurrogate(unit) && i + 1 < units.size() &&
                            isLowSurrogate(static_cast<std::uint16_t>(units[i + 1]));
        if (!paired) {
            appendCodePoint(out, unit);
            continue;
        }
        const auto low = static_cast<char32_t>(static_cast<std::uint16_t>(units[++i]));
        appendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    }
    return out;
}

// One decoded sequence: its code point and how many bytes it took.
struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

// What a lead byte opens: the sequence's length (0 for a byte that opens
// none), the code point bits it carries and the smallest code point such a
// sequence may hold, below which it would be an overlong form.
struct SequenceStart {
    std::size_t length;
    char32_t bits;
    char32_t smallest;
};

constexpr SequenceStart sequenceStart(unsigned char lead)
{
    if (lead >= 0xC2 && lead < 0xE0)
        return {2, lead & 0x1Fu, 0x80};
    if (lead >= 0xE0 && lead < 0xF0)
        return {3, lead & 0x0Fu, 0x800};
    if (lead >= 0xF0 && lead < 0xF5)
        return {4, lead & 0x07u, 0x10000};
    return {0, 0, 0};
}

// The sequence at the start of bytes (not empty). A byte that starts no
// well-formed sequence (a stray continuation, an overlong form, a value
// past U+10FFFF, a sequence cut short) is one U+FFFD.
constexpr Decoded decodeFirst(std::string_view bytes)
{
    const auto at = [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (at(0) < 0x80)
        return {at(0), 1};
    const SequenceStart start = sequenceStart(at(0));
    if (start.length == 0 || bytes.size() < start.length)
        return {kReplacement, 1};
    char32_t cp = start.bits;
    for (std::size_t k = 1; k < start.length; ++k) {
        if ((at(k) & 0xC0) != 0x80)
            return {kReplacement, 1};
        cp = (cp << 6) | (at(k) & 0x3Fu);
    }
    if (cp < start.smallest || cp > 0x10FFFF)
        return {kReplacement, 1};
    return {cp, start.length};
}

// The UTF-16 units of a code point: one, or a surrogate pair.
template <typename Unit>
struct Utf16Units {
    std::array<Unit, 2> units{};
    std::size_t size = 0;
};

template <typename Unit>
constexpr Utf16Units<Unit> utf16Of(char32_t cp)
{
    static_assert(sizeof(Unit) == 2, "UTF-16 units");
    if (cp < 0x10000)
        return {{static_cast<Unit>(cp), Unit{}}, 1};
    const char32_t offset = cp - 0x10000;
    return {{static_cast<Unit>(0xD800 + (offset >> 10)), static_cast<Unit>(0xDC00 + (offset & 0x3FF))}, 2};
}

template <typename Unit>
std::basic_string<Unit> fromWtf8(std::string_view bytes)
{
    std::basic_string<Unit> out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const Decoded d = decodeFirst(bytes);
        bytes.remove_prefix(d.length);
        const Utf16Units<Unit> u = utf16Of<Unit>(d.codePoint);
        out.append(u.units.data(), u.size);
    }
    return out;
}

}  // namespace platform::windows
