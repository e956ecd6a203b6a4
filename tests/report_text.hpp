// What a report looks like, as the tests expect it: verdict texts, the
// console line and the result file, built from UTF-8 literals.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace e2e {

// UTF-8 text from a u8 literal, as plain bytes.
inline std::string utf8(std::u8string_view text)
{
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// The code page 866 bytes of a message: ASCII and Russian letters only.
// Kept apart from the checker's own table on purpose.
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
        else
            ADD_FAILURE() << "no code page 866 byte for U+" << std::hex << cp;
    }
    return out;
}

// The verdict text of a code, as UTF-8.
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

// The console text of a report on a pipe, for a comment short enough not
// to be cut.
inline std::string consoleReport(int code, std::u8string_view comment)
{
    return utf8(descriptionOf(code)) + " " + utf8(comment) + " \r\n";
}

// The result file of a report, byte for byte.
inline std::string resultFileText(int code, std::u8string_view comment)
{
    return ".Result Number = " + std::to_string(code) + "\r\n.Result Description = " +
           toCp866(descriptionOf(code)) + "\r\n.Check Comments = " + toCp866(comment) + "\r\n";
}

}  // namespace e2e
