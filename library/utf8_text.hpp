// UTF-8 text made from code page 866 text for a console or a judge, in a
// buffer of fixed size: a report line is at most a few 255-byte strings,
// and each 866 byte becomes at most three UTF-8 bytes.
#pragma once

#include "cp866.hpp"

#include <array>
#include <cstddef>
#include <string_view>

class Utf8Text {
public:
    static constexpr std::size_t kCapacity = 4 * 3 * 256;

    // Written out, not defaulted, so that Utf8Text() does not zero the
    // buffer first.
    Utf8Text() noexcept {}  // NOLINT(modernize-use-equals-default)

    // Appends 866 text, every byte as its screen glyph (CR and LF stay line
    // ends), so that a contestant's bytes cannot drive a terminal.
    Utf8Text& screen(std::string_view cp866Text) { return append(cp866Text, cp866::kUtf8Glyphs); }
    // Appends 866 text for a one-line message: no control character at all,
    // nothing in U+0080 to U+00BF.
    Utf8Text& line(std::string_view cp866Text) { return append(cp866Text, cp866::kLineGlyphs); }

    [[nodiscard]] std::string_view view() const { return {bytes_.data(), size_}; }

private:
    Utf8Text& append(std::string_view text, const std::array<cp866::Utf8Glyph, 256>& glyphs)
    {
        for (const char c : text) {
            const cp866::Utf8Glyph& g = glyphs[static_cast<unsigned char>(c)];
            if (size_ + g.size > kCapacity)
                break;
            for (std::size_t k = 0; k < g.size; ++k)
                bytes_[size_++] = g.bytes[k];
        }
        return *this;
    }

    // Left unfilled: only the first size_ bytes are ever read, and a report
    // should not pay for clearing kilobytes it never uses.
    std::array<char, kCapacity> bytes_;
    std::size_t size_ = 0;
};
