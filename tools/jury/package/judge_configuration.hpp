// The configuration files each judge reads from a package, as text: the
// Kattis problem.yaml and .timelimit (which DOMjudge reads too), CMS's
// task.yaml and ejudge's serve.cfg lines. One contest time limit, one
// memory limit and one partial share go into all of them.
#pragma once

#include "package_layout.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace jury {

// The contest time limit as every judge's file writes it: the shortest
// decimal, "2", "1.5".
std::string secondsText(double seconds);

// The problem's uuid: the settings' own, or the name-based (SHA-1) UUID of
// its short name, the same for every package of the problem.
std::string problemUuid(const PackageSettings& settings);

// A CMS task's points: 100 in all, one group a test (up to 100 tests, then
// runs of consecutive tests), the first groups a point more when 100 does
// not divide evenly. Each entry is {points, tests}.
struct PointGroup {
    int points;
    std::size_t tests;
};
std::vector<PointGroup> cmsPointGroups(std::size_t tests);

std::string kattisProblemYaml(const PackageSettings& settings);
// DOMjudge's own file of the Kattis package: the problem's short name and
// external id, which DOMjudge would otherwise take from the zip's name.
std::string domjudgeProblemIni(const PackageSettings& settings);
// CMS's task.yaml for the tests in CMS's order (cmsOrder): the samples
// public, and worth no points unless samplesEarnNothing says otherwise;
// the settings' groups, or one group a test.
std::string cmsTaskYaml(const std::vector<PackageTest>& tests, const PackageSettings& settings);

// A testdata.yaml of the Kattis package: the folder below data/ that it
// configures (empty for data/ itself), and its text.
struct KattisTestdata {
    std::filesystem::path folder;
    std::string text;
};
// Those of a problem with test groups, which problem.yaml then makes a
// scoring problem: each group's folder earns its points only when every
// test in it is accepted, data/ sums them and the samples earn nothing;
// none for a problem without groups, which stays pass-fail.
std::vector<KattisTestdata> kattisTestdata(const PackageSettings& settings);
// The reference output as CMS's correct output: with the language after
// it when it is not check-cms's own Russian, and the partial share when
// there is one, for check-cms.
std::string cmsCorrectOutput(const PackageTest& test, const PackageSettings& settings);

// Whether the samples earn nothing: so they do, unless the settings score
// them or no other test is left to earn the points.
bool samplesEarnNothing(const std::vector<PackageTest>& tests, const PackageSettings& settings);

// ejudge's [problem] lines for any scoring system, and those a KIROV or
// OLYMPIAD contest adds for check-ejudge as a scoring checker: 100 points a
// test, none for a sample; with groups, each group's points spread over
// its tests (ejudge sums the tests' points), the larger shares first.
inline constexpr int kEjudgeTestScore = 100;
std::string ejudgeProblemLines(const PackageSettings& settings);
std::vector<int> ejudgeTestScores(const std::vector<PackageTest>& tests, const PackageSettings& settings);
std::string ejudgeScoringLines(const std::vector<PackageTest>& tests, const PackageSettings& settings);
// check-ejudge's answer file: the check's, and for a test of points other
// than VC_TEST_SCORE's those points after it, which check-ejudge takes
// over VC_TEST_SCORE.
std::string ejudgeAnswer(const PackageTest& test, int points);

}  // namespace jury
