// What the jury tool's end-to-end suites share: vc-jury run in a
// temporary directory, and the small graphs they write there.
#pragma once

#include "support/process.hpp"
#include "support/temp_directory.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace jury_e2e {

inline support::Finished vcJury(const support::TempDirectory& box, std::vector<std::string> arguments)
{
    support::Launch launch(support::builtProgram("vc-jury"), std::move(arguments));
    launch.writesStandardOutput = true;
    return support::run(launch, box);
}

// Where the judges' programs are built, for package --programs.
inline std::string programsDirectory()
{
    return std::filesystem::path(support::checkProgram()).parent_path().string();
}

// A triangle 1-2-3 with vertex 4 hanging on 3: a minimum cover {1, 3}.
inline const std::string kTriangleDimacs = "c a triangle and a pendant\np edge 4 4\ne 1 2\ne 2 3\ne 1 3\ne 3 4\n";
inline const std::string kTriangleInput = "4 4\n1 2\n1 3\n2 3\n3 4\n1 1 1 1\n";
inline const std::string kTriangleSha256 = "e04c19610dbe4ab3f3ea9498199e66c558f1e7e40f610e7c34786bfffe90d471";
// Vertex 1 joined to 2, 3 and 4, and the edge 2-3; weights 5, 1, 1, 1:
// one minimum cover, {2, 3, 4}, of weight 3. The input, the cover, and
// the check's answer file after its optimum.
inline const std::string kStarInput = "4 4\n1 2\n1 3\n1 4\n2 3\n5 1 1 1\n";
inline const std::string kStarCover = "2 3 4\n";
inline const std::string kStarInstance = "4\n2 3 4 0\n1 3 0\n1 2 0\n1 0\n5 1 1 1\n";
// The path 1-2-3: a minimum cover {2}.
inline const std::string kPathDimacs = "p edge 3 2\ne 1 2\ne 2 3\n";
inline const std::string kPathInput = "3 2\n1 2\n2 3\n1 1 1\n";
inline const std::string kPathSha256 = "87827496616b8ae039b7647b4b726bbd673e6122b06289af78bd3957b64ad716";

// The files below a directory, by their paths relative to it.
inline std::set<std::string> filesBelow(const std::filesystem::path& directory)
{
    std::set<std::string> files;
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(directory))
        if (entry.is_regular_file())
            files.insert(entry.path().lexically_relative(directory).generic_string());
    return files;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The words of a line, split at blanks.
inline std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// One line with what varies from run to run written as S (a measured time)
// and SOLVER (which solver settled a small graph is the solver's
// business): a manifest's proof, `optimum C SOLVER SECONDS sha256:...`,
// and a test's line of package, `... (solved: SOLVER, 1.23 s)`.
inline std::string maskedLine(const std::string& line)
{
    if (line.starts_with("optimum ")) {
        std::vector<std::string> w = words(line);
        if (w.size() == 5)
            return w[0] + " " + w[1] + " SOLVER S " + w[4];
    }
    for (const std::string how : {"(solved: ", "(proven before: "}) {
        const std::size_t at = line.find(how);
        if (at != std::string::npos && line.ends_with(" s)"))
            return line.substr(0, at) + how + "SOLVER, S s)";
    }
    return line;
}

inline std::string withoutSolversAndSeconds(const std::string& text)
{
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out += maskedLine(line) + (in.eof() ? "" : "\n");
    return out;
}

// Gone, or a zombie nobody has collected yet: it runs no more.
inline bool ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return true;
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && (text[close + 2] == 'Z' || text[close + 2] == 'X');
}

// Whether the condition comes true within a generous while: for what the
// system does at once but not within the call that asked (a killed process
// going), never for a guessed duration.
template <typename Condition>
bool waitFor(Condition condition)
{
    for (int i = 0; i < 200; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

}  // namespace jury_e2e
