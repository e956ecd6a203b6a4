// The files vc-jury carries inside itself, from tools/jury/package/: the
// statement's templates (statement/) and the submissions of a Kattis
// package (submissions/), embedded at build time by embed.cmake.
#pragma once

#include <span>
#include <string_view>

namespace jury {

struct EmbeddedFile {
    std::string_view name;  // its path below tools/jury/package/
    std::string_view text;
};

std::span<const EmbeddedFile> embeddedFiles();

// The text of the named file; throws std::logic_error when there is none
// (a name the build left out).
std::string_view embeddedFile(std::string_view name);

}  // namespace jury
