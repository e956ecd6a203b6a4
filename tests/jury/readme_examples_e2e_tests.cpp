// The commands the READMEs give as examples of vc-jury, run as written, in
// their order, from a folder that holds what a clone holds beside them
// (examples/): an example a user copies must work.
#include "jury_run.hpp"
#include "support/process.hpp"
#include "support/temp_directory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "    build/vc-jury ";

// A word that stands for what the user fills in: FILE, DIR|FILE..., W.
bool isPlaceholder(const std::string& word)
{
    return std::ranges::any_of(word, [](unsigned char c) { return std::isupper(c) != 0; }) &&
           std::ranges::none_of(word, [](unsigned char c) { return std::islower(c) != 0; });
}

// The concrete commands of a README: its indented lines that run
// build/vc-jury with nothing left to fill in, without their comments.
std::vector<std::vector<std::string>> exampleCommands(const fs::path& readme)
{
    std::ifstream in(readme);
    std::vector<std::vector<std::string>> commands;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(kPrefix))
            continue;
        const std::vector<std::string> words = jury_e2e::words(line.substr(kPrefix.size(), line.find('#') - kPrefix.size()));
        if (std::ranges::none_of(words, isPlaceholder) &&
            std::ranges::none_of(words, [](const std::string& w) { return w.starts_with("["); }))
            commands.push_back(words);
    }
    return commands;
}

TEST(ReadmeExamples, RunAsWritten)
{
    const support::TempDirectory box;
    fs::copy(fs::path(JURY_SOURCE_DIR) / "examples", box.path("examples"), fs::copy_options::recursive);
    std::vector<std::vector<std::string>> commands;
    for (const std::string readme : {"README.md", "tools/jury/README.md"}) {
        const std::vector<std::vector<std::string>> found = exampleCommands(fs::path(JURY_SOURCE_DIR) / readme);
        EXPECT_FALSE(found.empty()) << readme;
        commands.insert(commands.end(), found.begin(), found.end());
    }
    for (const std::vector<std::string>& command : commands) {
        std::string shown = "vc-jury";
        for (const std::string& word : command)
            shown += " " + word;
        SCOPED_TRACE(shown);
        const support::Finished run = jury_e2e::vcJury(box, command);
        EXPECT_EQ(run.exitCode, 0) << run.console;
        EXPECT_EQ(run.console.find("no graph files"), std::string::npos) << run.console;
    }
}

}  // namespace
