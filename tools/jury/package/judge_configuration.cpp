#include "judge_configuration.hpp"

#include "partial_share.hpp"

#include <uuid/uuid.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace jury {
namespace {

constexpr std::string_view kTitle = "Minimum-weight vertex cover";
constexpr std::size_t kMaxPointGroups = 100;

// The namespace of the problems' name-based uuids; any fixed uuid does, as
// long as it never changes.
constexpr std::string_view kUuidNamespace = "cc9a6bca-c0f1-4ebf-8120-545d6828894b";

// A double-quoted YAML string: any text of one line, as it is.
std::string yamlString(std::string_view text)
{
    std::string quoted(1, '"');
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted.push_back('\\');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

std::size_t sampleCount(const std::vector<PackageTest>& tests)
{
    return static_cast<std::size_t>(std::ranges::count_if(tests, &PackageTest::sample));
}

// The samples, which CMS's order puts first: "0", "0,1" or "".
std::string publicTestcases(std::size_t samples)
{
    std::string list;
    for (std::size_t i = 0; i < samples; ++i) {
        if (i != 0)
            list += ',';
        list += std::to_string(i);
    }
    return list;
}

std::string pointGroup(int points, std::size_t tests)
{
    std::string group = "[";
    group.append(std::to_string(points)).append(", ").append(std::to_string(tests)).append("]");
    return group;
}

// How many of the tests are in the group at that place of settings.groups.
std::size_t testsOf(const std::vector<PackageTest>& tests, const PackageSettings& settings, std::size_t group)
{
    return static_cast<std::size_t>(
        std::ranges::count_if(tests, [&](const PackageTest& t) { return groupOf(t, settings) == group; }));
}

// The groups' points over their tests, which CMS's order lists group after
// group; without groups, the 100 points over the tests.
std::vector<PointGroup> scoredGroups(const std::vector<PackageTest>& tests, const PackageSettings& settings,
                                     std::size_t scoredTests)
{
    if (settings.groups.empty())
        return cmsPointGroups(scoredTests);
    std::vector<PointGroup> groups;
    for (std::size_t g = 0; g < settings.groups.size(); ++g)
        groups.push_back({settings.groups[g].points, testsOf(tests, settings, g)});
    return groups;
}

// The samples first, as one group worth nothing, then the points of the
// other tests; a task of samples alone has its points on them.
std::string scoreParameters(const std::vector<PackageTest>& tests, const PackageSettings& settings)
{
    const std::size_t free = samplesEarnNothing(tests, settings) ? sampleCount(tests) : 0;
    std::string list = "[";
    if (free != 0)
        list += pointGroup(0, free);
    for (const PointGroup& group : scoredGroups(tests, settings, tests.size() - free))
        list.append(list.size() > 1 ? ", " : "").append(pointGroup(group.points, group.tests));
    return list + "]";
}

long long milliseconds(double seconds) { return std::llround(seconds * 1000); }

}  // namespace

std::string secondsText(double seconds)
{
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), seconds);
    return {text.data(), result.ptr};
}

std::string problemUuid(const PackageSettings& settings)
{
    if (!settings.uuid.empty())
        return settings.uuid;
    uuid_t space;
    uuid_t id;
    (void)uuid_parse(std::string(kUuidNamespace).c_str(), space);
    uuid_generate_sha1(id, space, settings.name.data(), settings.name.size());
    std::array<char, 37> text{};
    uuid_unparse_lower(id, text.data());
    return text.data();
}

std::vector<PointGroup> cmsPointGroups(std::size_t tests)
{
    const std::size_t groups = std::min(tests, kMaxPointGroups);
    std::vector<PointGroup> out;
    for (std::size_t g = 0; g < groups; ++g) {
        // Tests and points spread as evenly as they go, the larger shares first.
        const std::size_t size = tests / groups + (g < tests % groups ? 1 : 0);
        const auto points = static_cast<int>(kMaxPointGroups / groups + (g < kMaxPointGroups % groups ? 1 : 0));
        out.push_back({points, size});
    }
    return out;
}

std::string kattisProblemYaml(const PackageSettings& settings)
{
    std::string yaml = "name: " + std::string(kTitle) + "\nuuid: " + problemUuid(settings) +
                       "\nlicense: " + settings.license + "\n";
    if (!settings.rightsOwner.empty())
        yaml += "rights_owner: " + yamlString(settings.rightsOwner) + "\n";
    // Contestants see each group's result, as CMS shows its subtasks'.
    if (!settings.groups.empty())
        yaml += "type: scoring\ngrading:\n  show_test_data_groups: true\n";
    yaml += "validation: custom\n";
    if (settings.language != "ru")
        yaml += "validator_flags: lang=" + settings.language + "\n";
    // The legacy format, which DOMjudge imports whole, has no time limit of
    // its own: DOMjudge reads .timelimit, and problemtools derives its own
    // from the accepted submission.
    return yaml + "limits:\n  memory: " + std::to_string(settings.memoryMegabytes) + "\n";
}

std::string domjudgeProblemIni(const PackageSettings& settings)
{
    // Quoted, so that no name reads as an INI keyword (yes, none, ...).
    return "short-name = \"" + settings.name + "\"\nexternalid = \"" + settings.name + "\"\n";
}

std::string cmsTaskYaml(const std::vector<PackageTest>& tests, const PackageSettings& settings)
{
    return "name: " + settings.name + "\ntitle: " + std::string(kTitle) +
           "\ntime_limit: " + secondsText(settings.timeLimitSeconds) +
           "\nmemory_limit: " + std::to_string(settings.memoryMegabytes) +
           "\nn_input: " + std::to_string(tests.size()) +
           "\ninfile: ''\noutfile: ''\nprimary_language: en\ntoken_mode: disabled\npublic_testcases: " +
           yamlString(publicTestcases(sampleCount(tests))) + "\nscore_type: GroupMin\nscore_type_parameters: " +
           scoreParameters(tests, settings) + "\n";
}

std::vector<KattisTestdata> kattisTestdata(const PackageSettings& settings)
{
    if (settings.groups.empty())
        return {};
    // Every group is judged whatever the samples or another group get:
    // on_reject continue, with data/'s default grader summing the scores.
    std::vector<KattisTestdata> files = {{"", "on_reject: continue\nrange: 0 100\n"},
                                         {"sample", "accept_score: 0\nrange: 0 0\n"}};
    // A group's tests are each worth its points and the min grader keeps
    // the least, so that one rejection leaves it none; judging stops there.
    for (const TestGroup& group : settings.groups) {
        const std::string points = std::to_string(group.points);
        files.push_back({std::filesystem::path("secret") / group.name,
                         "on_reject: break\ngrader_flags: min\naccept_score: " + points + "\nrange: 0 " + points + "\n"});
    }
    return files;
}

std::string cmsCorrectOutput(const PackageTest& test, const PackageSettings& settings)
{
    std::string output = test.output;
    if (settings.language != "ru")
        output += "lang " + settings.language + "\n";
    if (settings.partialShareHundredths != 0)
        output += "partial_score " + std::string(shareText(settings.partialShareHundredths)) + "\n";
    return output;
}

std::string ejudgeProblemLines(const PackageSettings& settings)
{
    return "use_stdin = 1\nuse_stdout = 1\ntest_pat = \"%03d.dat\"\nuse_corr = 1\ncorr_pat = \"%03d.ans\"\n"
           "check_cmd = \"check-ejudge\"\ntime_limit_millis = " +
           std::to_string(milliseconds(settings.timeLimitSeconds)) +
           "\nmax_vm_size = " + std::to_string(settings.memoryMegabytes) + "M\n" +
           (settings.language != "ru" ? "checker_env = \"VC_CHECK_LANG=" + settings.language + "\"\n" : "");
}

bool samplesEarnNothing(const std::vector<PackageTest>& tests, const PackageSettings& settings)
{
    return !settings.scoredSamples && sampleCount(tests) < tests.size();
}

std::vector<int> ejudgeTestScores(const std::vector<PackageTest>& tests, const PackageSettings& settings)
{
    const bool samplesFree = samplesEarnNothing(tests, settings);
    std::vector<int> scores;
    std::vector<std::size_t> counted(settings.groups.size(), 0);  // the group's tests given points so far
    for (const PackageTest& t : tests) {
        const std::optional<std::size_t> group = groupOf(t, settings);
        if (t.sample && samplesFree) {
            scores.push_back(0);
        } else if (!group) {
            scores.push_back(kEjudgeTestScore);
        } else {
            // The points spread as evenly as they go, the larger shares first.
            const std::size_t size = testsOf(tests, settings, *group);
            const auto points = static_cast<std::size_t>(settings.groups[*group].points);
            std::size_t& k = counted[*group];
            scores.push_back(static_cast<int>(points / size + (k < points % size ? 1 : 0)));
            ++k;
        }
    }
    return scores;
}

std::string ejudgeScoringLines(const std::vector<PackageTest>& tests, const PackageSettings& settings)
{
    const std::string points = std::to_string(kEjudgeTestScore);
    const std::vector<int> scores = ejudgeTestScores(tests, settings);
    std::string lines = "scoring_checker = 1\ntest_score = " + points + "\n";
    // ejudge refuses a checker's score above the test's own.
    if (std::ranges::any_of(scores, [](int s) { return s != kEjudgeTestScore; })) {
        lines += "test_score_list = \"";
        for (std::size_t i = 0; i < scores.size(); ++i)
            lines.append(i == 0 ? "" : " ").append(std::to_string(scores[i]));
        lines += "\"\n";
    }
    long long full = 0;
    for (const int s : scores)
        full += s;
    return lines + "full_score = " + std::to_string(full) + "\nchecker_env = \"VC_TEST_SCORE=" + points +
           "\"\nchecker_env = \"VC_PARTIAL_SCORE=" + std::string(shareText(settings.partialShareHundredths)) +
           "\"\n";
}

std::string ejudgeAnswer(const PackageTest& test, int points)
{
    return points == kEjudgeTestScore ? test.answer : test.answer + "test_score " + std::to_string(points) + "\n";
}

}  // namespace jury
