// The extended-length form of a full Windows name, which the file calls
// take past MAX_PATH characters: "\\?\C:\dir\file" for a name on a drive,
// "\\?\UNC\server\share\file" for a share. Such a name is used exactly as
// written, so it must already be full and use backslashes, as
// GetFullPathNameW makes it. A name already in a device or extended form
// ("\\?\", "\\.\") stays as it is.
//
// Pure and free of <windows.h>: the unit type is a template parameter.
#pragma once

#include <string>
#include <string_view>

namespace platform::windows {

template <typename Unit>
std::basic_string<Unit> extendedLengthName(std::basic_string_view<Unit> fullName)
{
    const auto startsWith = [fullName](std::string_view ascii) {
        if (fullName.size() < ascii.size())
            return false;
        for (std::size_t i = 0; i < ascii.size(); ++i)
            if (fullName[i] != static_cast<Unit>(ascii[i]))
                return false;
        return true;
    };
    const auto ascii = [](std::string_view text) { return std::basic_string<Unit>(text.begin(), text.end()); };
    if (startsWith("\\\\?\\") || startsWith("\\\\.\\"))
        return std::basic_string<Unit>(fullName);
    if (startsWith("\\\\"))
        return ascii("\\\\?\\UNC\\") + std::basic_string<Unit>(fullName.substr(2));
    return ascii("\\\\?\\") + std::basic_string<Unit>(fullName);
}

}  // namespace platform::windows
