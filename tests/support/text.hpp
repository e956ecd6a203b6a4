// Expected bytes from UTF-8 literals: as the console shows them, and in
// code page 866 as a result file holds them; and the glyph the console
// shows for each code page 866 byte. Free of the test framework, so that
// the fuzz harness shares it.
#pragma once

#include <array>
#include <cstddef>
#include <ios>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace support {

// UTF-8 text from a u8 literal, as plain bytes.
inline std::string utf8(std::u8string_view text) { return {text.begin(), text.end()}; }

// The code page 866 bytes of a message: ASCII and Russian letters only;
// any other character is a mistake in the test and throws. Kept apart from
// the checker's own table on purpose.
inline std::string toCp866(std::u8string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        const auto next = static_cast<unsigned char>(text[i + 1]);
        const unsigned cp = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
        i += 2;
        if (cp >= 0x410 && cp < 0x440)
            out += static_cast<char>(0x80 + (cp - 0x410));
        else if (cp >= 0x440 && cp < 0x450)
            out += static_cast<char>(0xE0 + (cp - 0x440));
        else if (cp == 0x401)
            out += static_cast<char>(0xF0);
        else if (cp == 0x451)
            out += static_cast<char>(0xF1);
        else {
            std::ostringstream message;
            message << "no code page 866 byte for U+" << std::hex << cp;
            throw std::invalid_argument(message.str());
        }
    }
    return out;
}

// The glyphs of the 256 bytes as the text screen draws them, sixteen to a
// row, typed out here apart from the checker's own table: NUL is a blank,
// LF (0x0A) and CR (0x0D) stay line ends, 0x7F is the house and 0xFF the
// no-break space.
inline constexpr std::array<std::u8string_view, 16> kScreenRows = {
    u8" ☺☻♥♦♣♠•◘○\n♂♀\r♫☼",
    u8"►◄↕‼¶§▬↨↑↓→←∟↔▲▼",
    u8" !\"#$%&'()*+,-./",
    u8"0123456789:;<=>?",
    u8"@ABCDEFGHIJKLMNO",
    u8"PQRSTUVWXYZ[\\]^_",
    u8"`abcdefghijklmno",
    u8"pqrstuvwxyz{|}~⌂",
    u8"АБВГДЕЖЗИЙКЛМНОП",
    u8"РСТУФХЦЧШЩЪЫЬЭЮЯ",
    u8"абвгдежзийклмноп",
    u8"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    u8"└┴┬├─┼╞╟╚╔╩╦╠═╬╧",
    u8"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",
    u8"рстуфхцчшщъыьэюя",
    u8"ЁёЄєЇїЎў°∙·√№¤■\u00A0",
};

// The UTF-8 characters of a row, counted by their lead bytes.
constexpr std::size_t characterCount(std::u8string_view text)
{
    std::size_t n = 0;
    for (const char8_t c : text)
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

static_assert([] {
    for (const std::u8string_view row : kScreenRows)
        if (characterCount(row) != 16)
            return false;
    return true;
}(), "every row of the screen table holds sixteen glyphs");

// The UTF-8 glyph of one byte: the bytes of its row's character at its
// column.
inline std::string screenGlyph(unsigned char byte)
{
    const std::u8string_view row = kScreenRows[byte >> 4];
    const std::size_t wanted = byte & 15u;
    std::string glyph;
    std::size_t column = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i != 0 && (row[i] & 0xC0) != 0x80)
            ++column;
        if (column == wanted)
            glyph += static_cast<char>(row[i]);
    }
    return glyph;
}

// Code page 866 bytes as the console shows them.
inline std::string screenText(std::string_view cp866Bytes)
{
    std::string out;
    for (const char c : cp866Bytes)
        out += screenGlyph(static_cast<unsigned char>(c));
    return out;
}

}  // namespace support
