// What a problem package holds for each judge, as a tree of files: the
// tests in every judge's layout, its configuration and its programs.
#pragma once

#include "file_tree.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace jury {

// One test of the package, its three files already written out.
struct PackageTest {
    std::string name;    // 01, 02, ...
    std::string source;  // the graph file it was made from
    std::string input;   // the problem's input format
    std::string answer;  // the check's answer file
    std::string output;  // the optimum and a minimum cover: the reference output
    bool sample = false;
};

// The jury's choices for the whole problem, written into every judge's
// configuration.
struct PackageSettings {
    std::string name = "vertexcover";  // the task's short name
    double timeLimitSeconds = 2.0;     // the contest's time limit a test
    int memoryMegabytes = 1024;
};

// The judges' programs that the package carries, as built.
struct JudgePrograms {
    std::filesystem::path check;
    std::filesystem::path checkKattis;
    std::filesystem::path checkCms;
    std::filesystem::path checkEjudge;
    std::filesystem::path checkInput;
};

// The whole package: tests/ (the three files of each test), kattis/ (a
// Kattis problem package, which DOMjudge imports too), check/ (for judges
// that call check) and cms/ (a CMS task folder).
FileTree packageTree(const std::vector<PackageTest>& tests, const PackageSettings& settings,
                     const JudgePrograms& programs);

}  // namespace jury
