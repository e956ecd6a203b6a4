// The submissions of a Kattis package (submissions/accepted/ and
// wrong_answer/, each one C++ file), and their trial at package time: each
// compiled and run on every test within the contest's time limit, its
// output judged by the package's own output validator.
#pragma once

#include "file_tree.hpp"
#include "package_layout.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace jury {

struct Submission {
    std::string name;    // below submissions/: accepted/vertex_cover.cpp
    std::string source;  // one file, as the package holds it
    bool accepted = false;
};

// Every submission, a file that includes another one (the out-of-order
// copy of the accepted solution) with that file put in place of the
// #include, so that each is one file.
std::vector<Submission> packageSubmissions();

// Adds them below kattis/submissions/.
void addSubmissions(FileTree& tree, const std::filesystem::path& kattis);

// What the trial found, as the lines vc-jury prints.
struct TrialReport {
    std::vector<std::string> lines;     // one a submission, for standard output
    std::vector<std::string> warnings;  // the tests too hard for the accepted one, a wrong one that passes
    std::string failure;                // the accepted one gave a wrong answer: no package
};

struct TrialSetup {
    std::string compiler;                // g++'s path
    std::filesystem::path outputValidator;  // check-kattis
    double timeLimitSeconds = 2;
    // Told which submission runs on which test ("accepted/vertex_cover.cpp
    // on test 01 of 12"), and "" when none runs; none when not set.
    std::function<void(const std::string&)> progress;
};

// Compiles each submission and runs it on the tests in order: the accepted
// one on all of them, a wrong one up to its first rejection. Throws
// std::runtime_error when a submission does not compile or the output
// validator fails.
TrialReport trySubmissions(const std::vector<Submission>& submissions, const std::vector<PackageTest>& tests,
                           const TrialSetup& setup);

}  // namespace jury
