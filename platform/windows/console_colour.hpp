// The console text attribute for a colour of the 16-colour text palette.
//
// The Windows console's palette is the palette's own: bit 0 blue, bit 1
// green, bit 2 red, bit 3 bright, so light green (10) is green and bright,
// yellow (14) is red, green and bright. A colour is therefore the
// attribute's foreground nibble as it stands. Everything else in the
// attribute, the background above all, stays as the console had it when
// the program started.
//
// Pure and free of <windows.h>, so that the tests of this system can reach
// it without a console.
#pragma once

#include <cstdint>

namespace platform::windows {

inline constexpr std::uint16_t kForegroundBits = 0x000F;

constexpr std::uint16_t textAttribute(int colour, std::uint16_t original)
{
    const unsigned kept = original & ~unsigned{kForegroundBits};
    const unsigned foreground = static_cast<unsigned>(colour) & kForegroundBits;
    return static_cast<std::uint16_t>(kept | foreground);
}

}  // namespace platform::windows
