#include "judge_programs.hpp"

#include "graph.hpp"
#include "platform.hpp"

#include <string>

namespace jury {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inOrder(const ProgramDirectories& directories)
{
    std::vector<fs::path> all = directories.named;
    all.push_back(directories.own);
    return all;
}

// Empty when no directory has it.
fs::path findProgram(const ProgramDirectories& directories, const std::string& name)
{
    for (const fs::path& directory : inOrder(directories))
        for (const std::string& candidate : {name, "vc-" + name})
            if (fs::is_regular_file(directory / candidate))
                return directory / candidate;
    return {};
}

fs::path requireProgram(const ProgramDirectories& directories, const std::string& name)
{
    fs::path found = findProgram(directories, name);
    if (found.empty()) {
        std::string where;
        for (const fs::path& directory : inOrder(directories))
            where += (where.empty() ? "" : " or ") + directory.string();
        throw GraphError("no " + name + " in " + where + " (--programs DIR names it)");
    }
    return found;
}

}  // namespace

fs::path ownDirectory(const char* argv0)
{
    const fs::path self(argv0);
    return self.has_parent_path() ? self.parent_path() : fs::path(".");
}

JudgePrograms findJudgePrograms(const ProgramDirectories& directories)
{
    // The Windows build's check.exe goes beside check when a directory has
    // it; every other judge runs the Linux programs.
    return {requireProgram(directories, "check"),        requireProgram(directories, "check-kattis"),
            requireProgram(directories, "check-cms"),    requireProgram(directories, "check-ejudge"),
            requireProgram(directories, "check-input"),  findProgram(directories, "check.exe")};
}

CLI::Option* addProgramsOption(CLI::App& command, ProgramDirectories& directories)
{
    directories.own = ownDirectory(platform::argument(0));
    return command
        .add_option("--programs", directories.named,
                    "where the judges' programs are (check, check-kattis, ...), and the Windows build with "
                    "check.exe; vc-jury's own directory after those given")
        ->type_name("DIR")
        ->take_all();
}

}  // namespace jury
