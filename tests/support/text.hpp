// Expected bytes from UTF-8 literals: as the console shows them, and in
// code page 866 as a result file holds them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace support {

// UTF-8 text from a u8 literal, as plain bytes.
inline std::string utf8(std::u8string_view text) { return {text.begin(), text.end()}; }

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

}  // namespace support
