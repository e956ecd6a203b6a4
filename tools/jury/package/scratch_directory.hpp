// A fresh folder under the system's temporary directory for a program that
// vc-jury runs (the typesetter, the compiler, a submission, a judge's
// program), removed with everything in it when the object goes, or by an
// interruption before, unless it is kept to show what went wrong.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace jury {

class ScratchDirectory {
public:
    // Throws std::runtime_error when no folder can be made.
    explicit ScratchDirectory(std::string_view purpose);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    [[nodiscard]] std::string path(std::string_view name) const { return (root_ / name).string(); }

    // Writes the file whole; throws std::runtime_error when it cannot.
    void write(std::string_view name, std::string_view bytes) const;
    // Every byte of the file; empty when it cannot be read.
    [[nodiscard]] std::string read(std::string_view name) const;
    // Leaves the folder in place when the object goes.
    void keep() { kept_ = true; }

private:
    std::filesystem::path root_;
    bool kept_ = false;
};

}  // namespace jury
