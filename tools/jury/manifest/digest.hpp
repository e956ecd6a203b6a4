// The digest the manifest keeps of a test's input file.
#pragma once

#include <string>
#include <string_view>

namespace jury {

// SHA-256 of the bytes, as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace jury
