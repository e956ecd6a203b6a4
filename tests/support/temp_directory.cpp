#include "support/temp_directory.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace support {

TempDirectory::TempDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "check-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    root_ = pattern;
}

TempDirectory::~TempDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string TempDirectory::path(std::string_view name) const { return (root_ / name).string(); }

std::string TempDirectory::write(std::string_view name, std::string_view bytes) const
{
    return writeFilled(name, bytes, {}, 0);
}

std::string TempDirectory::writeFilled(std::string_view name, std::string_view head, std::string_view pattern,
                                       std::size_t fillBytes) const
{
    const std::string file = path(name);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    if (fillBytes != 0) {
        std::string block;
        while (block.size() < (1u << 20))
            block += pattern;
        for (std::size_t left = fillBytes; left != 0;) {
            const std::size_t n = std::min(left, block.size());
            out.write(block.data(), static_cast<std::streamsize>(n));
            left -= n;
        }
    }
    if (!out.flush())
        throw std::runtime_error("cannot write fixture " + file);
    return file;
}

std::optional<std::string> TempDirectory::read(std::string_view name) const { return readWholeFile(path(name)); }

bool TempDirectory::exists(std::string_view name) const { return std::filesystem::exists(path(name)); }

std::optional<std::string> readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace support
