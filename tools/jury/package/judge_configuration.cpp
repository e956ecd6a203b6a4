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

// The samples first, as one group worth nothing, then the 100 points over
// the other tests; a task of samples alone has its points on them.
std::string scoreParameters(const std::vector<PackageTest>& tests, const PackageSettings& settings)
{
    const std::size_t free = samplesEarnNothing(tests, settings) ? sampleCount(tests) : 0;
    std::string list = "[";
    if (free != 0)
        list += pointGroup(0, free);
    for (const PointGroup& group : cmsPointGroups(tests.size() - free))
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

std::string ejudgeScoringLines(const std::vector<PackageTest>& tests, const PackageSettings& settings)
{
    const std::string points = std::to_string(kEjudgeTestScore);
    const bool free = samplesEarnNothing(tests, settings) && sampleCount(tests) != 0;
    const std::size_t scored = free ? tests.size() - sampleCount(tests) : tests.size();
    std::string lines = "scoring_checker = 1\ntest_score = " + points + "\n";
    // ejudge refuses a checker's score above the test's own.
    if (free) {
        lines += "test_score_list = \"";
        for (const PackageTest& t : tests)
            lines.append(&t == &tests.front() ? "" : " ").append(t.sample ? "0" : points);
        lines += "\"\n";
    }
    return lines + "full_score = " + std::to_string(static_cast<std::size_t>(kEjudgeTestScore) * scored) +
           "\nchecker_env = \"VC_TEST_SCORE=" + points + "\"\nchecker_env = \"VC_PARTIAL_SCORE=" +
           std::string(shareText(settings.partialShareHundredths)) + "\"\n";
}

std::string ejudgeAnswer(const PackageTest& test, bool earnsNothing)
{
    return earnsNothing ? test.answer + "test_score 0\n" : test.answer;
}

}  // namespace jury
