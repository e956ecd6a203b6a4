// The configuration files each judge reads from a package, as text: the
// Kattis problem.yaml and .timelimit (which DOMjudge reads too), CMS's
// task.yaml and ejudge's serve.cfg lines. One contest time limit, one
// memory limit and one partial share go into all of them.
#pragma once

#include "package_layout.hpp"

#include <cstddef>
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
// public, and worth no points unless samplesEarnNothing says otherwise.
std::string cmsTaskYaml(const std::vector<PackageTest>& tests, const PackageSettings& settings);
// The reference output as CMS's correct output: with the language after
// it when it is not check-cms's own Russian, and the partial share when
// there is one, for check-cms.
std::string cmsCorrectOutput(const PackageTest& test, const PackageSettings& settings);

// Whether the samples earn nothing: so they do, unless the settings score
// them or no other test is left to earn the points.
bool samplesEarnNothing(const std::vector<PackageTest>& tests, const PackageSettings& settings);

// ejudge's [problem] lines for any scoring system, and those a KIROV or
// OLYMPIAD contest adds for check-ejudge as a scoring checker: 100 points a
// test, none for a sample.
inline constexpr int kEjudgeTestScore = 100;
std::string ejudgeProblemLines(const PackageSettings& settings);
std::string ejudgeScoringLines(const std::vector<PackageTest>& tests, const PackageSettings& settings);
// check-ejudge's answer file: the check's, and for a test that earns
// nothing its points after it, which check-ejudge takes over VC_TEST_SCORE.
std::string ejudgeAnswer(const PackageTest& test, bool earnsNothing);

}  // namespace jury
