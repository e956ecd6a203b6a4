// Tables for the pure pieces of the Windows platform layer: the console
// text attribute of each palette colour, the WTF-8 form of UTF-16 names,
// the extended-length form of long names, and the UTF-16 units a console
// is given for the report's screen glyphs. Compiled here, without a
// console and without <windows.h>.
#include "console_colour.hpp"
#include "long_path.hpp"
#include "utf8_text.hpp"
#include "wtf8.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::windows::extendedLengthName;
using platform::windows::fromWtf8;
using platform::windows::textAttribute;
using platform::windows::toWtf8;

// ---- Console colours -----------------------------------------------------

// The Windows console's attribute bits, as wincon.h defines them.
constexpr std::uint16_t kBlue = 0x0001;
constexpr std::uint16_t kGreen = 0x0002;
constexpr std::uint16_t kRed = 0x0004;
constexpr std::uint16_t kBright = 0x0008;
constexpr std::uint16_t kBackgroundBlue = 0x0010;
constexpr std::uint16_t kBackgroundRed = 0x0040;
constexpr std::uint16_t kBackgroundBright = 0x0080;
constexpr std::uint16_t kUnderscore = 0x8000;

struct ColourCase {
    int colour;
    std::uint16_t original;
    std::uint16_t attribute;
};

TEST(ConsoleColour, ForegroundFromThePaletteBackgroundAsItWas)
{
    const std::vector<ColourCase> cases = {
        // the report's colours on the usual grey on black
        {7, kRed | kGreen | kBlue, kRed | kGreen | kBlue},
        {10, kRed | kGreen | kBlue, kGreen | kBright},
        {11, kRed | kGreen | kBlue, kGreen | kBlue | kBright},
        {12, kRed | kGreen | kBlue, kRed | kBright},
        {14, kRed | kGreen | kBlue, kRed | kGreen | kBright},
        // other backgrounds stay
        {12, kBackgroundBlue | kRed | kGreen | kBlue | kBright, kBackgroundBlue | kRed | kBright},
        {10, kBackgroundRed | kBackgroundBright, kBackgroundRed | kBackgroundBright | kGreen | kBright},
        {7, 0x00F0 | 0x000F, 0x00F0 | kRed | kGreen | kBlue},
        // so do the other attribute bits
        {14, kUnderscore | kBlue, kUnderscore | kRed | kGreen | kBright},
        // the rest of the palette, and only its low four bits
        {0, 0x0007, 0x0000},
        {1, 0x0007, kBlue},
        {15, 0x0000, 0x000F},
        {16 + 10, 0x0007, kGreen | kBright},
    };
    for (const ColourCase& c : cases)
        EXPECT_EQ(textAttribute(c.colour, c.original), c.attribute)
            << "colour " << c.colour << " on " << std::hex << c.original;
}

TEST(ConsoleColour, IsUsableAtCompileTime) { static_assert(textAttribute(12, 0x1F) == 0x1C); }

// ---- WTF-8 ---------------------------------------------------------------

struct Wtf8Case {
    std::u16string units;
    std::string bytes;
};

std::vector<Wtf8Case> wtf8Cases()
{
    return {
        {u"", ""},
        {u"in.txt", "in.txt"},
        {u"C:\\Judge\\out.txt", "C:\\Judge\\out.txt"},
        {u"\u0080\u07FF", "\xC2\x80\xDF\xBF"},
        {u"вывод", "\xD0\xB2\xD1\x8B\xD0\xB2\xD0\xBE\xD0\xB4"},
        {u"\u0800\u4E2D\uFFFF", "\xE0\xA0\x80\xE4\xB8\xAD\xEF\xBF\xBF"},
        // a pair is its code point's four bytes
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        // a lone surrogate is the three bytes of its own value
        {std::u16string(1, char16_t{0xD800}), "\xED\xA0\x80"},
        {std::u16string(1, char16_t{0xDFFF}), "\xED\xBF\xBF"},
        {std::u16string{char16_t{0xD83D}, u'x'}, "\xED\xA0\xBDx"},
        {std::u16string{u'x', char16_t{0xDE00}}, "x\xED\xB8\x80"},
        {std::u16string{char16_t{0xDE00}, char16_t{0xD83D}}, "\xED\xB8\x80\xED\xA0\xBD"},
        {std::u16string{char16_t{0xD83D}, char16_t{0xD83D}, char16_t{0xDE00}}, "\xED\xA0\xBD\xF0\x9F\x98\x80"},
    };
}

TEST(Wtf8, FromUtf16)
{
    for (const Wtf8Case& c : wtf8Cases())
        EXPECT_EQ(toWtf8(std::u16string_view(c.units)), c.bytes) << testing::PrintToString(c.bytes);
}

TEST(Wtf8, BackToUtf16)
{
    for (const Wtf8Case& c : wtf8Cases())
        EXPECT_EQ(fromWtf8<char16_t>(c.bytes), c.units) << testing::PrintToString(c.bytes);
}

TEST(Wtf8, EveryUnitAndEveryPairComesBack)
{
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        const std::u16string units(1, static_cast<char16_t>(unit));
        ASSERT_EQ(fromWtf8<char16_t>(toWtf8(std::u16string_view(units))), units) << "unit " << unit;
    }
    for (unsigned high = 0xD800; high < 0xDC00; high += 0x3F)
        for (unsigned low = 0xDC00; low < 0xE000; low += 0x3F) {
            const std::u16string units{static_cast<char16_t>(high), static_cast<char16_t>(low)};
            ASSERT_EQ(fromWtf8<char16_t>(toWtf8(std::u16string_view(units))), units) << high << " " << low;
        }
}

TEST(Wtf8, MalformedBytesAreEachOneReplacement)
{
    const std::u16string r(1, u'\uFFFD');
    const std::vector<Wtf8Case> cases = {
        {r, "\x80"},                             // a stray continuation
        {u"a" + r + u"b", "a\xFF" "b"},          // a byte no sequence starts with
        {r + r, "\xC0\xAF"},                     // an overlong '/'
        {r + r + r, "\xE0\x80\xAF"},             // an overlong '/' again
        {r + r, "\xE4\xB8"},                     // cut short at the end
        {r + u"x", "\xE4x"},                     // cut short by a letter
        {r + r + r + r, "\xF4\x90\x80\x80"},     // past U+10FFFF
        {r + r + r + r, "\xF5\x80\x80\x80"},
    };
    for (const Wtf8Case& c : cases)
        EXPECT_EQ(fromWtf8<char16_t>(c.bytes), c.units) << testing::PrintToString(c.bytes);
}

// ---- Long names ----------------------------------------------------------

TEST(LongPath, ExtendedLengthForms)
{
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"C:\\judge\\out.txt", u"\\\\?\\C:\\judge\\out.txt"},
        {u"Z:\\", u"\\\\?\\Z:\\"},
        {u"\\\\server\\share\\out.txt", u"\\\\?\\UNC\\server\\share\\out.txt"},
        {u"\\\\?\\C:\\judge\\out.txt", u"\\\\?\\C:\\judge\\out.txt"},
        {u"\\\\?\\UNC\\server\\share", u"\\\\?\\UNC\\server\\share"},
        {u"\\\\.\\pipe\\judge", u"\\\\.\\pipe\\judge"},
    };
    for (const auto& [full, extended] : cases)
        EXPECT_EQ(extendedLengthName(std::u16string_view(full)), extended);
}

// ---- What the console is given -------------------------------------------

struct GlyphCase {
    unsigned char byte;  // code page 866
    char16_t unit;       // what WriteConsoleW gets
};

// Every kind of byte of a report becomes one UTF-16 unit, the glyph a text
// screen shows for it; CR and LF stay line ends.
TEST(ConsoleText, EveryByteIsOneUnitOfItsGlyph)
{
    const std::vector<GlyphCase> cases = {
        {0x00, u' '},      {0x01, u'\u263A'}, {0x07, u'\u2022'}, {0x0A, u'\n'},     {0x0D, u'\r'},
        {0x1A, u'\u2192'}, {0x1B, u'\u2190'}, {0x20, u' '},      {0x41, u'A'},      {0x7E, u'~'},
        {0x7F, u'\u2302'}, {0x80, u'А'},      {0x9B, u'Ы'},      {0xAF, u'п'},      {0xB0, u'\u2591'},
        {0xDB, u'\u2588'}, {0xE0, u'р'},      {0xEF, u'я'},      {0xF0, u'Ё'},      {0xF1, u'ё'},
        {0xFC, u'№'},      {0xFE, u'\u25A0'}, {0xFF, u'\u00A0'},
    };
    for (const GlyphCase& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(fromWtf8<char16_t>(Utf8Text().screen(byte).view()), std::u16string(1, c.unit))
            << "byte " << std::hex << unsigned{c.byte};
    }
}

TEST(ConsoleText, ReportLineWithControlBytes)
{
    // "Вместо "a<ESC><NUL><01><BEL><DEL><9B>z"" in code page 866.
    const std::string cp866 = "\x82\xAC\xA5\xE1\xE2\xAE \"a" + std::string("\x1b\0\x01\x07\x7f\x9b", 6) + "z\"\r\n";
    EXPECT_EQ(fromWtf8<char16_t>(Utf8Text().screen(cp866).view()), u"Вместо \"a\u2190 \u263A\u2022\u2302Ыz\"\r\n");
}

}  // namespace
