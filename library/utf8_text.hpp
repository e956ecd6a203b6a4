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

    // The quotation marks a line for ejudge shows for a double quote.
    struct QuotationMarks {
        cp866::Utf8Glyph opening;
        cp866::Utf8Glyph closing;
    };
    // Appends 866 text as line() does, but for ejudge, which shows '"',
    // '&', '<' and '>' as '?': each double quote as an opening mark at the
    // start of the text or after a blank or '(', as a closing one anywhere
    // else, and the other three as their full-width forms (kEjudgeGlyphs).
    Utf8Text& ejudgeLine(std::string_view cp866Text, const QuotationMarks& marks)
    {
        for (const char c : cp866Text) {
            const bool opens = size_ == 0 || bytes_[size_ - 1] == ' ' || bytes_[size_ - 1] == '(';
            const cp866::Utf8Glyph& g =
                c != '"' ? cp866::kEjudgeGlyphs[static_cast<unsigned char>(c)] : opens ? marks.opening : marks.closing;
            if (!put(g))
                break;
        }
        return *this;
    }

    [[nodiscard]] std::string_view view() const { return {bytes_.data(), size_}; }

private:
    Utf8Text& append(std::string_view text, const std::array<cp866::Utf8Glyph, 256>& glyphs)
    {
        for (const char c : text)
            if (!put(glyphs[static_cast<unsigned char>(c)]))
                break;
        return *this;
    }

    // Appends the glyph whole; false when it does not fit.
    bool put(const cp866::Utf8Glyph& g)
    {
        if (size_ + g.size > kCapacity)
            return false;
        for (std::size_t k = 0; k < g.size; ++k)
            bytes_[size_++] = g.bytes[k];
        return true;
    }

    // Left unfilled: only the first size_ bytes are ever read, and a report
    // should not pay for clearing kilobytes it never uses.
    std::array<char, kCapacity> bytes_;
    std::size_t size_ = 0;
};
