// The submissions of a Kattis package (submissions/VERDICT/, each one C++
// file: the tool's own and the jury's), and their trial at package time:
// each compiled and run on every test within the contest's time limit,
// its output judged by the package's own output validator, and held to
// its folder's verdict. When the manifest sets no time limit, the limit
// is derived from the accepted submissions' times as problemtools
// derives it.
#pragma once

#include "file_tree.hpp"
#include "package_layout.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jury {

// problemtools' defaults (its problem.yaml, limits): the limit is the
// slowest accepted time times the multiplier, and an accepted submission
// is timed up to the safety margin times the limit.
inline constexpr double kTimeMultiplier = 5;
inline constexpr double kTimeSafetyMargin = 2;
// How long an accepted submission may run on a test while the limit is
// derived from it (problemtools': 5 minutes).
inline constexpr double kDerivingSeconds = 300;

// problemtools' rule: the slowest accepted time (as the timing table shows
// it, in hundredths) times the multiplier, rounded to whole seconds (a
// half up), at least 1 s.
double derivedTimeLimit(double slowestAcceptedSeconds);

// The tool's own submissions, a file that includes another one (the
// out-of-order copy of the accepted solution) with that file put in place
// of the #include, so that each is one file.
std::vector<Submission> packageSubmissions();

// Adds the tool's own and the jury's below kattis/submissions/.
void addSubmissions(FileTree& tree, const std::filesystem::path& kattis, const std::vector<Submission>& jury);

// What the trial found, as the lines vc-jury prints.
struct TrialReport {
    std::vector<std::string> lines;     // one a submission, for standard output
    std::vector<std::string> warnings;  // a wrong one of the tool's own that passes
    // A submission that did not get its verdict (an accepted one wrong or
    // over the limit on a test, a wrong one accepted, ...): no package.
    std::string failure;
    double timeLimitSeconds = 0;  // the contest's: the setup's, or derived
    // Each submission's seconds on each test, a plain text table, with the
    // time limit and where it comes from above it.
    std::string timing;
};

struct TrialSetup {
    std::string compiler;                   // g++'s path
    std::filesystem::path outputValidator;  // check-kattis
    // The contest's time limit; none: derived from the accepted ones.
    std::optional<double> timeLimitSeconds;
    // Told which submission runs on which test ("accepted/vertex_cover.cpp
    // on test 01 of 12"), and "" when none runs; none when not set.
    std::function<void(const std::string&)> progress;
};

// Compiles each submission and runs it on the tests in order, the
// accepted ones first: an accepted one on all of them, a wrong answer or a
// run-time error up to its first rejection (which decides its verdict, as
// the judges stop there), one over the time limit on all of them (it must
// be accepted wherever it finishes in time). Throws std::runtime_error
// when a submission does not compile or the output validator fails.
TrialReport trySubmissions(const std::vector<Submission>& submissions, const std::vector<PackageTest>& tests,
                           const TrialSetup& setup);

}  // namespace jury
