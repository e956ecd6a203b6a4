// What the harness expects of a report, typed out here apart from the
// check's own tables: the verdict texts in UTF-8 and in code page 866, the
// glyph the console shows for each code page 866 byte, and which bytes
// could drive a terminal. The tests keep tables of their own with the same
// texts (tests/support/text.hpp); the harness depends on no test code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

namespace expected {

// UTF-8 text from a u8 literal, as plain bytes.
inline std::string utf8(std::u8string_view text) { return {text.begin(), text.end()}; }

// The verdict text of an exit code, as UTF-8.
inline std::u8string descriptionOf(int code)
{
    switch (code) {
    case 0:
        return u8"ok";
    case 1:
        return u8"WA Неверный ответ";
    case 2:
        return u8"PE Неверный формат вывода";
    case 3:
    case 4:
    case 5:
        return u8"ОШИБКА";
    case 6:
        return u8"PC Частично верный ответ";
    default: {
        const std::string points = std::to_string(code - 6);
        return u8"PC" + std::u8string(points.begin(), points.end()) + u8" Частично верный ответ";
    }
    }
}

// The code page 866 bytes of a verdict text: ASCII and Russian letters
// only, as the texts above hold; any other character aborts the harness.
inline std::string toCp866(std::u8string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        const unsigned letter = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3Fu);
        if (letter >= 0x410 && letter < 0x440)  // А to п
            out += static_cast<char>(0x80 + (letter - 0x410));
        else if (letter >= 0x440 && letter < 0x450)  // р to я
            out += static_cast<char>(0xE0 + (letter - 0x440));
        else if (letter == 0x401 || letter == 0x451)  // Ё, ё
            out += static_cast<char>(letter == 0x401 ? 0xF0 : 0xF1);
        else
            std::abort();
    }
    return out;
}

// True when text holds no byte that could drive a terminal: no C0 control
// but CR and LF, and no DEL.
inline bool onlyGlyphs(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\r' && byte != '\n') || byte == 0x7F)
            return false;
    }
    return true;
}

// The glyphs of the 256 bytes as the text screen draws them, sixteen to a
// row: NUL is a blank, LF (0x0A) and CR (0x0D) stay line ends, 0x7F is the
// house and 0xFF the no-break space.
inline constexpr std::array<std::u8string_view, 16> kScreen = {
    u8" ☺☻♥♦♣♠•◘○\n♂♀\r♫☼", u8"►◄↕‼¶§▬↨↑↓→←∟↔▲▼", u8" !\"#$%&'()*+,-./", u8"0123456789:;<=>?",
    u8"@ABCDEFGHIJKLMNO",  u8"PQRSTUVWXYZ[\\]^_", u8"`abcdefghijklmno",  u8"pqrstuvwxyz{|}~⌂",
    u8"АБВГДЕЖЗИЙКЛМНОП",  u8"РСТУФХЦЧШЩЪЫЬЭЮЯ",  u8"абвгдежзийклмноп",  u8"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    u8"└┴┬├─┼╞╟╚╔╩╦╠═╬╧",  u8"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  u8"рстуфхцчшщъыьэюя",  u8"ЁёЄєЇїЎў°∙·√№¤■\u00A0",
};

// Code page 866 bytes as the console shows them: each byte's glyph is the
// character at its column of its row.
inline std::string screenText(std::string_view cp866Bytes)
{
    std::string out;
    for (const char c : cp866Bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const std::u8string_view row = kScreen[byte >> 4];
        std::size_t column = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i != 0 && (row[i] & 0xC0) != 0x80)
                ++column;
            if (column == (byte & 15u))
                out += static_cast<char>(row[i]);
        }
    }
    return out;
}

}  // namespace expected
