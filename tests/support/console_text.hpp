// What the console may show of a contestant's bytes.
#pragma once

#include <algorithm>
#include <string_view>

namespace support {

// True when text holds no byte that could drive a terminal: no C0 control
// but CR and LF, and no DEL.
inline bool onlyGlyphs(std::string_view text)
{
    return std::ranges::none_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\r' && byte != '\n') || byte == 0x7F;
    });
}

}  // namespace support
