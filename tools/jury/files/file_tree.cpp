#include "file_tree.hpp"

#include "instance_files.hpp"

namespace jury {

namespace fs = std::filesystem;

void writeTree(const fs::path& directory, const FileTree& tree)
{
    for (const TreeFile& file : tree) {
        const fs::path path = directory / file.path;
        fs::create_directories(path.parent_path());
        if (file.copyOf.empty())
            writeFilesTogether(path.parent_path(), {{path.filename().string(), file.text}});
        else
            fs::copy_file(file.copyOf, path, fs::copy_options::overwrite_existing);
        if (file.executable)
            fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                            fs::perm_options::add);
    }
}

}  // namespace jury
