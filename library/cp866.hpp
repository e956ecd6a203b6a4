// Code page 866, the character set of every text the checker reports.
//
// Messages are written in the source as UTF-8 literals and turned into
// code page 866 bytes at compile time:  u8"Неверный ответ"_cp866  is a
// std::string_view over the 866 bytes, kept in static storage. A character
// that the code page lacks is a compile error.
//
// The other direction, 866 byte to UTF-8, is what the console needs to show
// a report on a UTF-8 terminal; see kUtf8Glyphs and kLineGlyphs, which
// Utf8Text (utf8_text.hpp) writes through.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace cp866 {

// Unicode code point of every byte as the text screen draws it. Control
// bytes show as their screen glyphs, except CR and LF, which stay controls
// so that a report line still ends a line; 0x00 shows as a blank.
inline constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'\n', U'♂', U'♀', U'\r', U'♫', U'☼',
    // 0x10
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20 to 0x7F: ASCII, with the house glyph for 0x7F
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80
    U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З', U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О', U'П',
    U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц', U'Ч', U'Ш', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э', U'Ю', U'Я',
    U'а', U'б', U'в', U'г', U'д', U'е', U'ж', U'з', U'и', U'й', U'к', U'л', U'м', U'н', U'о', U'п',
    // 0xB0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0
    U'р', U'с', U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш', U'щ', U'ъ', U'ы', U'ь', U'э', U'ю', U'я',
    U'Ё', U'ё', U'Є', U'є', U'Ї', U'ї', U'Ў', U'ў', U'°', U'∙', U'·', U'√', U'№', U'¤', U'■', U'\u00A0',
};

// A byte's glyph as UTF-8: at most three bytes.
struct Utf8Glyph {
    std::array<char, 3> bytes{};
    std::size_t size = 0;
};

constexpr Utf8Glyph toUtf8(char32_t cp)
{
    Utf8Glyph g;
    if (cp < 0x80) {
        g.bytes[0] = static_cast<char>(cp);
        g.size = 1;
    } else if (cp < 0x800) {
        g.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
        g.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
        g.size = 2;
    } else {
        g.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
        g.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        g.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
        g.size = 3;
    }
    return g;
}

inline constexpr auto kUtf8Glyphs = [] {
    std::array<Utf8Glyph, 256> table{};
    for (std::size_t i = 0; i < 256; ++i)
        table[i] = toUtf8(kGlyphs[i]);
    return table;
}();

// The glyphs of a message that must stay on one line and that a judge
// checks strictly: as on the screen, but CR and LF show as blanks, and the
// few glyphs in U+0080 to U+00BF (which some judges refuse) show as '?'.
inline constexpr auto kLineGlyphs = [] {
    std::array<Utf8Glyph, 256> table{};
    for (std::size_t i = 0; i < 256; ++i) {
        char32_t cp = kGlyphs[i];
        if (cp == U'\r' || cp == U'\n')
            cp = U' ';
        else if (cp >= 0x80 && cp < 0xC0)
            cp = U'?';
        table[i] = toUtf8(cp);
    }
    return table;
}();

// The glyphs of a one-line message for ejudge, whose reports show '"', '&',
// '<' and '>' as '?': as kLineGlyphs, with '&', '<' and '>' as their
// full-width forms. A double quote stays as it is, for the writer to show
// as a quotation mark (Utf8Text::ejudgeLine).
inline constexpr auto kEjudgeGlyphs = [] {
    std::array<Utf8Glyph, 256> table = kLineGlyphs;
    table['&'] = toUtf8(U'\uFF06');
    table['<'] = toUtf8(U'\uFF1C');
    table['>'] = toUtf8(U'\uFF1E');
    return table;
}();

// The 866 byte of a code point that a message may use: printable ASCII,
// CR, LF and the Russian letters. Anything else stops the compilation.
consteval char encodeChar(char32_t cp)
{
    if (cp == U'\r' || cp == U'\n' || (cp >= 0x20 && cp < 0x7F))
        return static_cast<char>(cp);
    for (std::size_t b = 0x80; b < 256; ++b)
        if (kGlyphs[b] == cp && cp >= 0x400 && cp < 0x460)
            return static_cast<char>(static_cast<unsigned char>(b));
    throw "character not in code page 866 messages";
}

template <std::size_t N>
struct Utf8Literal {
    char8_t chars[N];
    consteval Utf8Literal(const char8_t (&text)[N])  // NOLINT: implicit for the literal operator
    {
        for (std::size_t i = 0; i < N; ++i)
            chars[i] = text[i];
    }
};

template <std::size_t N>
struct Encoded {
    std::array<char, N> bytes{};
    std::size_t size = 0;
};

template <std::size_t N>
consteval Encoded<N> encode(const Utf8Literal<N>& text)
{
    Encoded<N> out;
    std::size_t i = 0;
    while (i + 1 < N) {  // the last char8_t is the terminating zero
        const auto lead = static_cast<unsigned char>(text.chars[i]);
        char32_t cp = 0;
        std::size_t extra = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1Fu;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0Fu;
            extra = 2;
        } else {
            throw "unexpected UTF-8 in a message";
        }
        for (std::size_t k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text.chars[i + k]) & 0x3Fu);
        i += 1 + extra;
        out.bytes[out.size++] = encodeChar(cp);
    }
    return out;
}

template <Utf8Literal Text>
inline constexpr auto kEncoded = encode(Text);

}  // namespace cp866

// u8"..."_cp866: the literal's text in code page 866, in static storage.
template <cp866::Utf8Literal Text>
constexpr std::string_view operator""_cp866()
{
    return {cp866::kEncoded<Text>.bytes.data(), cp866::kEncoded<Text>.size};
}
