// A zip archive built in memory, the way judges unpack one: each file with
// its Unix mode bits (0755 for a program, 0644 for the rest), so that a
// program is executable as soon as it is unpacked, with no step that
// changes a file. The same entries give the same bytes: every entry has the
// zip epoch as its time.
#pragma once

#include <string>
#include <vector>

namespace jury {

struct ZipEntry {
    std::string name;  // the path inside the archive, with forward slashes
    std::string bytes;
    bool executable = false;
};

// The archive's bytes; throws std::runtime_error when an entry or the whole
// archive is too large for a zip without its 64-bit extension.
std::string zipArchive(const std::vector<ZipEntry>& entries);

}  // namespace jury
