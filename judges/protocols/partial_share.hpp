// The share of a test's points that a partial answer earns, as the jury
// writes it and the scoring front ends read it: 0 to 1 in hundredths.
// Its text is "0" or "1", or either with a point and one or two decimals
// ("0.5", "0.25", "1.00"); nothing above 1. The same text is written into
// every judge's configuration, so each judge scores a partial answer alike.
#pragma once

#include "short_string.hpp"

#include <optional>
#include <string_view>

inline constexpr int kWholeShare = 100;  // hundredths

// The share in hundredths, or nullopt for any other text.
constexpr std::optional<int> parseShare(std::string_view text)
{
    if (text.empty() || (text[0] != '0' && text[0] != '1'))
        return std::nullopt;
    int hundredths = (text[0] - '0') * kWholeShare;
    if (text.size() == 1)
        return hundredths;
    if (text[1] != '.' || text.size() < 3 || text.size() > 4)
        return std::nullopt;
    int scale = 10;
    for (const char c : text.substr(2)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        hundredths += (c - '0') * scale;
        scale /= 10;
    }
    if (hundredths > kWholeShare)
        return std::nullopt;
    return hundredths;
}

// The shortest text of a share: "0", "0.5", "0.25", "1".
constexpr ShortString shareText(int hundredths)
{
    if (hundredths <= 0)
        return ShortString(std::string_view("0"));
    if (hundredths >= kWholeShare)
        return ShortString(std::string_view("1"));
    ShortString text(std::string_view("0."));
    text.append(static_cast<char>('0' + hundredths / 10));
    if (hundredths % 10 != 0)
        text.append(static_cast<char>('0' + hundredths % 10));
    return text;
}

// The points of a partial answer on a test worth points: the share of
// them, rounded down to a whole point.
constexpr long long partialPoints(int hundredths, long long points) { return points * hundredths / kWholeShare; }
