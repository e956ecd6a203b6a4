// A directory of the test's own under the system's temporary directory,
// removed with everything in it when the object goes. Programs run by the
// runner start in it; fixture files are written and result files read
// back by their names in it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace support {

class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    [[nodiscard]] std::string path(std::string_view name) const;

    // Writes bytes to the named file, making the directories on its way,
    // and returns its path.
    std::string write(std::string_view name, std::string_view bytes) const;
    // Writes head, then pattern over and over up to fillBytes more bytes,
    // without holding the whole file in memory; returns its path.
    std::string writeFilled(std::string_view name, std::string_view head, std::string_view pattern,
                            std::size_t fillBytes) const;

    [[nodiscard]] std::optional<std::string> read(std::string_view name) const;
    [[nodiscard]] bool exists(std::string_view name) const;

private:
    std::filesystem::path root_;
};

// Every byte of a file; nullopt when it cannot be opened.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace support
