// The syntax of an integer token, shared by every file the checker reads.
//
// A token is a number when the whole of it is an optional "+" or "-" and
// then either decimal digits or "$" and hexadecimal digits. Decimal values
// must fit in 32 signed bits, sign included. Hexadecimal ones may use all
// 32 bits, read as two's complement ($FFFFFFFF is -1), and a minus sign
// then negates that value, wrapping at the bottom (-$80000000 stays
// -2147483648).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

constexpr std::optional<std::int32_t> parseInteger(std::string_view token)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    if (i == token.size())
        return std::nullopt;

    std::uint32_t bits = 0;
    if (token[i] == '$') {
        if (++i == token.size())
            return std::nullopt;
        for (; i < token.size(); ++i) {
            const char c = token[i];
            std::uint32_t digit = 0;
            if (c >= '0' && c <= '9')
                digit = static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return std::nullopt;
            if ((bits >> 28) != 0)  // a set bit would leave the top
                return std::nullopt;
            bits = (bits << 4) | digit;
        }
    } else {
        const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
        std::uint64_t value = 0;
        for (; i < token.size(); ++i) {
            const char c = token[i];
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
            if (value > limit)
                return std::nullopt;
        }
        bits = static_cast<std::uint32_t>(value);
    }
    if (negative)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}
