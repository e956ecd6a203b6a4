#include "package_settings.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace jury {

std::string nameFault(const std::string& text)
{
    const bool fits = !text.empty() && text.size() <= 64 && std::ranges::all_of(text, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    return fits ? "" : "lower-case letters, digits, _ and -, not \"" + text + "\"";
}

std::string contestTimeLimitFault(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool number = error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
    if (number && value > 0 && value <= kMaxContestTimeLimitSeconds &&
        std::abs(value * 1000 - std::round(value * 1000)) < 1e-6)
        return "";
    return "a number of seconds above 0, at most a day, in whole milliseconds, not \"" + text + "\"";
}

std::string rightsOwnerFault(const std::string& text)
{
    const bool fits = !text.empty() && std::ranges::none_of(text, [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    return fits ? "" : "one line of text, not \"" + text + "\"";
}

const std::vector<std::string>& languages()
{
    static const std::vector<std::string> names = {"ru", "en"};
    return names;
}

const std::vector<std::string>& licenses()
{
    static const std::vector<std::string> names = {"unknown",  "public domain", "cc0",       "cc by",
                                                   "cc by-sa", "educational",   "permission"};
    return names;
}

RightsFault rightsFault(const PackageSettings& settings)
{
    const bool ownerless = settings.license == "unknown" || settings.license == "public domain";
    if (ownerless && !settings.rightsOwner.empty())
        return RightsFault::OwnerOfNoLicense;
    if (!ownerless && settings.rightsOwner.empty())
        return RightsFault::LicenseWithoutOwner;
    return RightsFault::None;
}

std::string contestTimeLimitText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    std::string out = text;
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.')
        out.pop_back();
    return out;
}

}  // namespace jury
