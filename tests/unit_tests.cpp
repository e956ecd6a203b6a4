// Tables for the pure pieces of the library: the integer syntax, the
// verdict table behind finish() and the 255-byte strings.
#include "report_text.hpp"

#include "integer_syntax.hpp"
#include "short_string.hpp"
#include "verdict.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using support::toCp866;

constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

struct IntegerCase {
    std::string token;
    std::optional<std::int32_t> value;  // nullopt: not a number
};

TEST(ParseInteger, AcceptsAndRejectsByTheWholeToken)
{
    const std::vector<IntegerCase> cases = {
        // decimal, signs, leading zeros
        {"0", 0}, {"+5", 5}, {"-17", -17}, {"-0", 0}, {"+0", 0}, {"007", 7},
        {std::string(254, '0') + "1", 1},
        // decimal limits
        {"2147483647", kMax32}, {"+2147483647", kMax32}, {"0002147483647", kMax32},
        {"-2147483648", kMin32}, {"-0002147483648", kMin32},
        {"2147483648", std::nullopt}, {"+2147483648", std::nullopt}, {"-2147483649", std::nullopt},
        {"0002147483648", std::nullopt}, {"99999999999999999999", std::nullopt},
        {"18446744073709551616", std::nullopt},  // 2^64: must not wrap to 0
        {"4294967297", std::nullopt},            // 2^32 + 1: must not wrap to 1
        // hexadecimal: two's complement of 32 bits, then the sign
        {"$1F", 31}, {"$1f", 31}, {"$aBcDeF", 0xABCDEF}, {"$0", 0}, {"+$10", 16},
        {"$7FFFFFFF", kMax32}, {"$FFFFFFFF", -1}, {"$80000000", kMin32},
        {"-$1", -1}, {"-$FFFFFFFF", 1}, {"-$80000000", kMin32}, {"-$7FFFFFFF", -kMax32},
        {"$0000000FF", 255}, {"$00000000FFFFFFFF", -1}, {"$FFFF", 65535},
        {"-$8000", -32768}, {"$FFFF8000", -32768},
        {"$100000000", std::nullopt}, {"$1FFFFFFFF", std::nullopt}, {"$FFFFFFFF0", std::nullopt},
        // not numbers at all
        {"", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt}, {"$", std::nullopt},
        {"+$", std::nullopt}, {"-$", std::nullopt}, {"$$1", std::nullopt}, {"$-1", std::nullopt},
        {"--1", std::nullopt}, {"+-1", std::nullopt}, {"-+1", std::nullopt}, {"++1", std::nullopt},
        {"3.5", std::nullopt}, {"12abc", std::nullopt}, {"1$", std::nullopt}, {"1-", std::nullopt},
        {"0x10", std::nullopt}, {"1e3", std::nullopt}, {"$G", std::nullopt}, {"$1g", std::nullopt},
        {"x", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"\x1a", std::nullopt},
        {std::string("1\0", 2), std::nullopt}, {"\xb1", std::nullopt},
    };
    for (const IntegerCase& c : cases)
        EXPECT_EQ(parseInteger(c.token), c.value) << "token \"" << c.token << "\"";
}

TEST(ParseInteger, IsUsableAtCompileTime)
{
    static_assert(parseInteger("$FFFFFFFF") == -1);
    static_assert(!parseInteger("2147483648"));
}

// What finish() must make of each of the 256 codes.
struct ExpectedText {
    int code;
    int colour;
    std::u8string description;
    std::u8string replacement;
};

ExpectedText expectedText(int code, bool extraOutput)
{
    switch (code) {
    case 0:
        if (extraOutput)
            return {2, 11, u8"PE Неверный формат вывода", u8"Лишняя информация в выходном файле"};
        return {0, 10, u8"ok", u8""};
    case 1:
    case 2:
    case 5:
        return {code, 12, e2e::descriptionOf(code), u8""};
    case 3:
    case 4:
        return {5, 12, u8"ОШИБКА", u8"Неверный код результата проверки"};
    default:
        return {code, 14, e2e::descriptionOf(code), u8""};
    }
}

TEST(VerdictText, EveryCodeWithAndWithoutExtraOutput)
{
    for (int code = -128; code <= 127; ++code) {
        for (const bool extra : {false, true}) {
            const VerdictText got = verdictText(static_cast<Verdict>(code), extra);
            const ExpectedText want = expectedText(code, extra);
            SCOPED_TRACE("code " + std::to_string(code) + (extra ? " with extra output" : ""));
            EXPECT_EQ(static_cast<int>(got.code), want.code);
            EXPECT_EQ(static_cast<int>(got.colour), want.colour);
            EXPECT_EQ(std::string(got.description.view()), toCp866(want.description));
            EXPECT_EQ(std::string(got.replacementComment), toCp866(want.replacement));
        }
    }
}

TEST(VerdictText, PartialPointsSpelledOut)
{
    // A few codes written out in full, so the table above is not only
    // checked against a formula.
    EXPECT_EQ(std::string(verdictText(static_cast<Verdict>(9), false).description.view()),
              toCp866(u8"PC3 Частично верный ответ"));
    EXPECT_EQ(std::string(verdictText(static_cast<Verdict>(7), false).description.view()),
              toCp866(u8"PC1 Частично верный ответ"));
    EXPECT_EQ(std::string(verdictText(static_cast<Verdict>(-1), false).description.view()),
              toCp866(u8"PC-7 Частично верный ответ"));
    EXPECT_EQ(std::string(verdictText(static_cast<Verdict>(-128), false).description.view()),
              toCp866(u8"PC-134 Частично верный ответ"));
    EXPECT_EQ(std::string(verdictText(static_cast<Verdict>(127), false).description.view()),
              toCp866(u8"PC121 Частично верный ответ"));
}

struct CutCase {
    std::string what;
    ShortString got;
    std::string want;
};

TEST(ShortString, EveryStringIsCutAt255Bytes)
{
    const std::string a200(200, 'a');
    const std::string b100(100, 'b');
    ShortString full{std::string(255, 'f')};
    full.append('x').append("yz");
    const std::vector<CutCase> cases = {
        {"exactly 255", ShortString{std::string(255, 'x')}, std::string(255, 'x')},
        {"256 from the constructor", ShortString{std::string(256, 'x')}, std::string(255, 'x')},
        {"appending to a full string", full, std::string(255, 'f')},
        {"cut inside the second piece", concat(a200, b100), a200 + std::string(55, 'b')},
        {"pieces after the cut dropped", concat(a200, b100, "tail"), a200 + std::string(55, 'b')},
        {"exactly full from pieces", concat(a200, std::string(55, 'c')), a200 + std::string(55, 'c')},
        {"short pieces joined", concat("ab", "", "cd"), "abcd"},
        {"a long piece alone", concat(std::string(1000, 'z')), std::string(255, 'z')},
        {"a cut string extended", concat(ShortString{std::string(300, 'q')}, "!"), std::string(255, 'q')},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(std::string(c.got.view()), c.want) << c.what;
        EXPECT_EQ(c.got.size(), c.want.size()) << c.what;
    }
}

TEST(ShortString, DecimalOfEveryWidth)
{
    EXPECT_EQ(decimal(0).view(), "0");
    EXPECT_EQ(decimal(-7).view(), "-7");
    EXPECT_EQ(decimal(-32768).view(), "-32768");
    EXPECT_EQ(decimal(kMax32).view(), "2147483647");
    EXPECT_EQ(decimal(std::numeric_limits<std::int64_t>::min()).view(), "-9223372036854775808");
}

}  // namespace
