// The package as each judge reads it: the files and configuration each
// judge's own code takes (exact text), the zips with their Unix modes, the
// validators' build scripts run as a user who owns none of the files, and
// the checkers run from each layout as their judge runs them.
#include "e2e.hpp"
#include "judge_configuration.hpp"
#include "jury_run.hpp"
#include "package_layout.hpp"
#include "support/process.hpp"
#include "support/temp_directory.hpp"

#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using support::Finished;
using support::Launch;
using support::TempDirectory;

using jury_e2e::kPathDimacs;
using jury_e2e::kTriangleDimacs;
const std::string kTriangleInput = "4 4\n1 2\n1 3\n2 3\n3 4\n1 1 1 1\n";
const std::string kTriangleAnswer = "2\n4\n2 3 0\n1 3 0\n1 2 4 0\n3 0\n1 1 1 1\n";
const std::string kPathInput = "3 2\n1 2\n2 3\n1 1 1\n";
const std::string kPathAnswer = "1\n3\n2 0\n1 3 0\n2 0\n1 1 1\n";

constexpr unsigned kNobody = 65534;

Finished vcJury(const TempDirectory& box, std::vector<std::string> arguments)
{
    Launch launch(support::builtProgram("vc-jury"), std::move(arguments));
    launch.writesStandardOutput = true;
    return support::run(launch, box);
}

// Makes the two-test package in box/problem with the options given.
void makePackage(const TempDirectory& box, std::vector<std::string> options)
{
    box.write("graphs/a-triangle.clq", kTriangleDimacs);
    box.write("graphs/b-path.clq", kPathDimacs);
    // The statement's PDFs and the submissions' runs have tests of their own.
    std::vector<std::string> arguments{"package", "--graphs", "graphs", "--out", "problem", "--programs",
                                       fs::path(support::checkProgram()).parent_path().string(),
                                       "--no-pdf", "--no-submission-runs"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const Finished made = vcJury(box, arguments);
    ASSERT_EQ(made.exitCode, 0) << made.console;
}

using jury_e2e::filesBelow;

// The entries of a zip's central directory: each name and its Unix mode.
std::map<std::string, unsigned> zipModes(const std::string& zip)
{
    const auto at16 = [&zip](std::size_t p) {
        return static_cast<unsigned>(static_cast<unsigned char>(zip[p]) | static_cast<unsigned char>(zip[p + 1]) << 8);
    };
    const auto at32 = [&](std::size_t p) { return at16(p) | at16(p + 2) << 16; };
    const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    EXPECT_NE(end, std::string::npos);
    std::map<std::string, unsigned> modes;
    if (end == std::string::npos)
        return modes;
    std::size_t p = at32(end + 16);
    for (unsigned i = 0; i < at16(end + 10); ++i) {
        EXPECT_EQ(zip.compare(p, 4, std::string("PK\x01\x02", 4)), 0);
        EXPECT_EQ(at16(p + 4) >> 8, 3u) << "made on Unix, so the mode bits count";
        const unsigned nameLength = at16(p + 28);
        modes[zip.substr(p + 46, nameLength)] = at32(p + 38) >> 16;
        p += 46 + nameLength + at16(p + 30) + at16(p + 32);
    }
    return modes;
}

// Unpacks a zip as the judge's own user (root here), as DOMjudge's
// judgehost does with an executable it fetched.
void unpack(const TempDirectory& box, const std::string& zip, const std::string& directory)
{
    Launch unzip("/usr/bin/unzip", {"-q", zip, "-d", directory});
    unzip.writesStandardOutput = true;
    const Finished unpacked = support::run(unzip, box);
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.console;
}

// Runs as the unprivileged user, in the given directory, as DOMjudge runs
// an executable's build and run through runguard.
Launch asNobody(Launch launch, std::string directory)
{
    return launch.before([directory] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            return 125;
        return ::chdir(directory.c_str()) == 0 ? 0 : 124;
    });
}

// A validator directory unpacked by root: its build, run by nobody, does
// nothing and succeeds, and run then judges a test.
void buildAndRunAsNobody(const TempDirectory& box, const std::string& validator)
{
    const Finished built = support::run(asNobody(Launch(box.path(validator + "/build"), {}), box.path(validator)), box);
    EXPECT_EQ(built.exitCode, 0) << built.console;
    box.write("in.txt", kPathInput);
    box.write("ans.txt", "1\n2\n");
    fs::create_directory(box.path("feedback"));
    ASSERT_EQ(::chown(box.path("feedback").c_str(), kNobody, kNobody), 0);
    const Finished judged = support::run(
        asNobody(Launch(box.path(validator + "/run"), {box.path("in.txt"), box.path("ans.txt"), box.path("feedback")})
                     .readingPipe("1\n2\n"),
                 box.path(validator)),
        box);
    EXPECT_EQ(judged.exitCode, 42) << judged.console;
    EXPECT_EQ(box.read("feedback/judgemessage.txt"), "OK\n");
}

bool root() { return ::geteuid() == 0; }

// Nobody must reach the files the judge unpacked.
void openToEveryone(const TempDirectory& box)
{
    fs::permissions(box.root(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
}

TEST(OutputValidatorZip, KeepsTheModesAndBuildsAsAUserWhoOwnsNoFile)
{
    const std::optional<std::string> zip = support::readWholeFile(OUTPUT_VALIDATOR_ZIP);
    ASSERT_TRUE(zip);
    EXPECT_EQ(zipModes(*zip), (std::map<std::string, unsigned>{{"run", 0100755}, {"build", 0100755}}));
    if (!root())
        GTEST_SKIP() << "running build as another user needs root";
    const TempDirectory box;
    openToEveryone(box);
    unpack(box, OUTPUT_VALIDATOR_ZIP, "validator");
    buildAndRunAsNobody(box, "validator");
}

// A file of a zip, as unzip gives it.
std::string zipFile(const TempDirectory& box, const std::string& zip, const std::string& file)
{
    Launch unzip("/usr/bin/unzip", {"-p", zip, file});
    unzip.writesStandardOutput = true;
    const Finished unpacked = support::run(unzip, box);
    EXPECT_EQ(unpacked.exitCode, 0) << unpacked.console;
    return unpacked.standardOutput;
}

// DOMjudge names a problem uploaded as a zip after the zip, unless its
// domjudge-problem.ini names it: both are the task's name.
TEST(DomjudgeZip, IsNamedAfterTheProblemAndNamesIt)
{
    struct Case {
        std::vector<std::string> options;
        std::string zip;
        std::string ini;
    };
    for (const Case& c : {Case{{}, "vertexcover.zip", "short-name = \"vertexcover\"\nexternalid = \"vertexcover\"\n"},
                          Case{{"--name", "no"}, "no.zip", "short-name = \"no\"\nexternalid = \"no\"\n"}}) {
        SCOPED_TRACE(c.zip);
        const TempDirectory box;
        makePackage(box, c.options);
        EXPECT_EQ(filesBelow(box.path("problem")).count(c.zip), 1u);
        EXPECT_FALSE(box.exists("problem/domjudge.zip"));
        EXPECT_EQ(box.read("problem/kattis/domjudge-problem.ini"), c.ini);
        EXPECT_EQ(zipFile(box, "problem/" + c.zip, "domjudge-problem.ini"), c.ini);
        EXPECT_EQ(zipFile(box, "problem/" + c.zip, "problem.yaml"), box.read("problem/kattis/problem.yaml"));
    }
}

TEST(DomjudgeZip, HoldsTheKattisPackageWithItsModesAndBuildsAsAUserWhoOwnsNoFile)
{
    const TempDirectory box;
    makePackage(box, {});
    const std::optional<std::string> zip = box.read("problem/vertexcover.zip");
    ASSERT_TRUE(zip);
    // Every file of kattis/ at the zip's root; the programs and the build
    // scripts executable, the rest not.
    std::map<std::string, unsigned> expected;
    for (const std::string& file : filesBelow(box.path("problem/kattis")))
        expected[file] = file.ends_with("/run") || file.ends_with("/build") ? 0100755 : 0100644;
    EXPECT_EQ(zipModes(*zip), expected);
    for (const std::string program : {"output_validators/vertex_cover/run", "output_validators/vertex_cover/build",
                                      "input_validators/vertex_cover/run", "input_validators/vertex_cover/build"})
        EXPECT_EQ(expected.count(program), 1u) << program;

    if (!root())
        GTEST_SKIP() << "running build as another user needs root";
    openToEveryone(box);
    unpack(box, "problem/vertexcover.zip", "unpacked");
    EXPECT_EQ(box.read("unpacked/problem.yaml"), box.read("problem/kattis/problem.yaml"));
    buildAndRunAsNobody(box, "unpacked/output_validators/vertex_cover");
    const Finished built = support::run(
        asNobody(Launch(box.path("unpacked/input_validators/vertex_cover/build"), {}),
                 box.path("unpacked/input_validators/vertex_cover")),
        box);
    EXPECT_EQ(built.exitCode, 0) << built.console;
}

// The configuration each judge reads, with every setting given, and with
// none: the exact text.
struct ConfigurationCase {
    std::string name;
    std::vector<std::string> options;
    std::map<std::string, std::string> files;  // below problem/

    friend void PrintTo(const ConfigurationCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<ConfigurationCase> configurationCases()
{
    return {
        {"defaults",
         {},
         {{"kattis/problem.yaml", "name: Minimum-weight vertex cover\n"
                                  "uuid: e425e085-db37-53fa-a1eb-3997d0c8c3ad\n"
                                  "license: unknown\n"
                                  "validation: custom\n"
                                  "limits:\n"
                                  "  memory: 1024\n"},
          {"kattis/.timelimit", "2\n"},
          {"kattis/domjudge-problem.ini", "short-name = \"vertexcover\"\nexternalid = \"vertexcover\"\n"},
          {"cms/vertexcover/task.yaml", "name: vertexcover\n"
                                        "title: Minimum-weight vertex cover\n"
                                        "time_limit: 2\n"
                                        "memory_limit: 1024\n"
                                        "n_input: 2\n"
                                        "infile: ''\n"
                                        "outfile: ''\n"
                                        "primary_language: en\n"
                                        "token_mode: disabled\n"
                                        "public_testcases: \"0\"\n"
                                        "score_type: GroupMin\n"
                                        "score_type_parameters: [[0, 1], [100, 1]]\n"},
          {"cms/vertexcover/output/output0.txt", "1\n2\n"},
          {"cms/vertexcover/output/output1.txt", "2\n1 3\n"},
          {"ejudge/vertexcover/serve.cfg", "use_stdin = 1\n"
                                           "use_stdout = 1\n"
                                           "test_pat = \"%03d.dat\"\n"
                                           "use_corr = 1\n"
                                           "corr_pat = \"%03d.ans\"\n"
                                           "check_cmd = \"check-ejudge\"\n"
                                           "time_limit_millis = 2000\n"
                                           "max_vm_size = 1024M\n"},
          {"ejudge/vertexcover/serve-scoring.cfg", "scoring_checker = 1\n"
                                                   "test_score = 100\n"
                                                   "test_score_list = \"100 0\"\n"
                                                   "full_score = 100\n"
                                                   "checker_env = \"VC_TEST_SCORE=100\"\n"
                                                   "checker_env = \"VC_PARTIAL_SCORE=0\"\n"}}},
        {"every_setting",
         {"--name", "cover-1", "--contest-time-limit", "1.25", "--license", "cc by-sa", "--rights-owner",
          "The \"Cover\" jury", "--partial-score", "0.5"},
         {{"kattis/problem.yaml", "name: Minimum-weight vertex cover\n"
                                  "uuid: 7ac5109a-6b6a-58a2-a4a2-ed45b0366420\n"
                                  "license: cc by-sa\n"
                                  "rights_owner: \"The \\\"Cover\\\" jury\"\n"
                                  "validation: custom\n"
                                  "limits:\n"
                                  "  memory: 1024\n"},
          {"kattis/.timelimit", "1.25\n"},
          {"kattis/domjudge-problem.ini", "short-name = \"cover-1\"\nexternalid = \"cover-1\"\n"},
          {"cms/cover-1/task.yaml", "name: cover-1\n"
                                    "title: Minimum-weight vertex cover\n"
                                    "time_limit: 1.25\n"
                                    "memory_limit: 1024\n"
                                    "n_input: 2\n"
                                    "infile: ''\n"
                                    "outfile: ''\n"
                                    "primary_language: en\n"
                                    "token_mode: disabled\n"
                                    "public_testcases: \"0\"\n"
                                    "score_type: GroupMin\n"
                                    "score_type_parameters: [[0, 1], [100, 1]]\n"},
          {"cms/cover-1/output/output0.txt", "1\n2\npartial_score 0.5\n"},
          {"cms/cover-1/output/output1.txt", "2\n1 3\npartial_score 0.5\n"},
          {"ejudge/cover-1/serve.cfg", "use_stdin = 1\n"
                                       "use_stdout = 1\n"
                                       "test_pat = \"%03d.dat\"\n"
                                       "use_corr = 1\n"
                                       "corr_pat = \"%03d.ans\"\n"
                                       "check_cmd = \"check-ejudge\"\n"
                                       "time_limit_millis = 1250\n"
                                       "max_vm_size = 1024M\n"},
          {"ejudge/cover-1/serve-scoring.cfg", "scoring_checker = 1\n"
                                               "test_score = 100\n"
                                               "test_score_list = \"100 0\"\n"
                                               "full_score = 100\n"
                                               "checker_env = \"VC_TEST_SCORE=100\"\n"
                                               "checker_env = \"VC_PARTIAL_SCORE=0.5\"\n"}}},
        // The judges' messages in English.
        {"english",
         {"--language", "en"},
         {{"kattis/problem.yaml", "name: Minimum-weight vertex cover\n"
                                  "uuid: e425e085-db37-53fa-a1eb-3997d0c8c3ad\n"
                                  "license: unknown\n"
                                  "validation: custom\n"
                                  "validator_flags: lang=en\n"
                                  "limits:\n"
                                  "  memory: 1024\n"},
          {"cms/vertexcover/output/output0.txt", "1\n2\nlang en\n"},
          {"cms/vertexcover/output/output1.txt", "2\n1 3\nlang en\n"},
          {"ejudge/vertexcover/serve.cfg", "use_stdin = 1\n"
                                           "use_stdout = 1\n"
                                           "test_pat = \"%03d.dat\"\n"
                                           "use_corr = 1\n"
                                           "corr_pat = \"%03d.ans\"\n"
                                           "check_cmd = \"check-ejudge\"\n"
                                           "time_limit_millis = 2000\n"
                                           "max_vm_size = 1024M\n"
                                           "checker_env = \"VC_CHECK_LANG=en\"\n"}}},
        // The samples earn points as the other tests do.
        {"scored_samples",
         {"--scored-samples"},
         {{"cms/vertexcover/task.yaml", "name: vertexcover\n"
                                        "title: Minimum-weight vertex cover\n"
                                        "time_limit: 2\n"
                                        "memory_limit: 1024\n"
                                        "n_input: 2\n"
                                        "infile: ''\n"
                                        "outfile: ''\n"
                                        "primary_language: en\n"
                                        "token_mode: disabled\n"
                                        "public_testcases: \"0\"\n"
                                        "score_type: GroupMin\n"
                                        "score_type_parameters: [[50, 1], [50, 1]]\n"},
          {"ejudge/vertexcover/serve-scoring.cfg", "scoring_checker = 1\n"
                                                   "test_score = 100\n"
                                                   "full_score = 200\n"
                                                   "checker_env = \"VC_TEST_SCORE=100\"\n"
                                                   "checker_env = \"VC_PARTIAL_SCORE=0\"\n"},
          {"ejudge/vertexcover/tests/002.ans", kPathAnswer}}},
    };
}

class PackageConfiguration : public testing::TestWithParam<ConfigurationCase> {};

TEST_P(PackageConfiguration, IsWhatEachJudgeReads)
{
    const ConfigurationCase& c = GetParam();
    const TempDirectory box;
    makePackage(box, c.options);
    for (const auto& [file, text] : c.files)
        EXPECT_EQ(box.read("problem/" + file), text) << file;
}

INSTANTIATE_TEST_SUITE_P(Settings, PackageConfiguration, testing::ValuesIn(configurationCases()),
                         e2e::caseName<ConfigurationCase>);

// The keys of problem.yaml's legacy format, which refuses any other (a
// limits: time_limit among them, which only the 2023-07 format has).
const std::set<std::string> kLegacyProblemKeys = {
    "problem_format_version", "type", "name", "uuid", "author", "source", "source_url", "license",
    "rights_owner", "validation", "validator_flags", "keywords", "grading", "limits", "limits.memory",
    "limits.output", "limits.code", "limits.compilation_time", "limits.compilation_memory",
    "limits.validation_time", "limits.validation_memory", "limits.validation_output", "limits.time_multiplier",
    "limits.time_safety_margin"};

// The keys of a YAML file of plain "key: value" lines, those indented
// named after their parent's: "limits.memory".
std::vector<std::string> yamlKeys(const std::string& yaml)
{
    std::vector<std::string> keys;
    std::string parent;
    std::istringstream lines(yaml);
    for (std::string line; std::getline(lines, line);) {
        const bool nested = line.starts_with("  ");
        const std::string key = line.substr(nested ? 2 : 0, line.find(':') - (nested ? 2 : 0));
        if (!nested)
            parent = key;
        keys.push_back(nested ? parent + "." + key : key);
    }
    return keys;
}

TEST_P(PackageConfiguration, ProblemYamlHasOnlyKeysOfTheLegacyFormat)
{
    const TempDirectory box;
    makePackage(box, GetParam().options);
    const std::optional<std::string> yaml = box.read("problem/kattis/problem.yaml");
    ASSERT_TRUE(yaml);
    for (const std::string& key : yamlKeys(*yaml))
        EXPECT_EQ(kLegacyProblemKeys.count(key), 1u) << key;
}

// CMS's folder: the task's name, the smallest test public (the first, as
// CMS lists the public tests) and offered in att/, the checker, and nothing
// else but the statement CMS shows.
TEST(CmsTask, HoldsTheTaskAsCmsImportsIt)
{
    const TempDirectory box;
    makePackage(box, {"--partial-score", "0.25"});
    std::set<std::string> files = filesBelow(box.path("problem/cms"));
    files.erase("vertexcover/statement/statement.pdf");
    EXPECT_EQ(files, (std::set<std::string>{"vertexcover/task.yaml", "vertexcover/check/checker",
                                            "vertexcover/input/input0.txt", "vertexcover/input/input1.txt",
                                            "vertexcover/output/output0.txt", "vertexcover/output/output1.txt",
                                            "vertexcover/att/02.in", "vertexcover/att/02.out"}));
    EXPECT_EQ(box.read("problem/cms/vertexcover/input/input0.txt"), kPathInput);
    EXPECT_EQ(box.read("problem/cms/vertexcover/input/input1.txt"), kTriangleInput);
    EXPECT_EQ(box.read("problem/cms/vertexcover/att/02.in"), kPathInput);
    EXPECT_EQ(box.read("problem/cms/vertexcover/att/02.out"), "1\n2\n");

    // CMS runs the checker in its sandbox with the correct output it holds.
    const std::string task = "problem/cms/vertexcover/";
    box.write("user.txt", "2\n3 1\n");
    Launch checker(box.path(task + "check/checker"), {task + "input/input1.txt", task + "output/output1.txt", "user.txt"});
    checker.writesStandardOutput = true;
    const Finished partial = support::run(checker, box);
    EXPECT_EQ(partial.exitCode, 0);
    EXPECT_EQ(partial.standardOutput, "0.25\n");
    EXPECT_EQ(partial.console, "Вершины неупорядочены\n");
}

// The samples come first in CMS's order, as its public tests, in one
// group worth nothing; the 100 points go to the other tests.
TEST(CmsTask, TheSamplesComeFirstAndEarnNothing)
{
    const TempDirectory box;
    box.write("graphs/a-long-path.clq", "p edge 5 4\ne 1 2\ne 2 3\ne 3 4\ne 4 5\n");
    box.write("graphs/b-path.clq", kPathDimacs);
    box.write("graphs/c-triangle.clq", kTriangleDimacs);
    const Finished made = vcJury(box, {"package", "--graphs", "graphs", "--samples", "2", "--out", "problem",
                                       "--programs", fs::path(support::checkProgram()).parent_path().string(),
                                       "--no-pdf", "--no-submission-runs"});
    ASSERT_EQ(made.exitCode, 0) << made.console;
    const std::string task = "problem/cms/vertexcover/";
    const std::optional<std::string> yaml = box.read(task + "task.yaml");
    ASSERT_TRUE(yaml);
    EXPECT_NE(yaml->find("\npublic_testcases: \"0,1\"\n"), std::string::npos) << *yaml;
    EXPECT_NE(yaml->find("\nscore_type_parameters: [[0, 2], [100, 1]]\n"), std::string::npos) << *yaml;
    EXPECT_EQ(box.read(task + "input/input0.txt"), kPathInput);
    EXPECT_EQ(box.read(task + "input/input1.txt"), kTriangleInput);
    EXPECT_EQ(box.read(task + "input/input2.txt"), "5 4\n1 2\n2 3\n3 4\n4 5\n1 1 1 1 1\n");
}

// The value of a line "key: value" or "key = value" of a configuration.
std::string configured(const std::string& text, const std::string& start)
{
    const std::size_t at = text.find("\n" + start);
    if (at == std::string::npos)
        return "";
    const std::size_t from = at + 1 + start.size();
    return text.substr(from, text.find('\n', from) - from);
}

// The language setting, as each judge's own program meets it: the Kattis
// validator with problem.yaml's validator_flags (as DOMjudge passes them),
// CMS's checker with its correct output, ejudge's with the environment of
// the checker_env line.
TEST(PackageLanguage, EveryJudgeSpeaksIt)
{
    const TempDirectory box;
    makePackage(box, {"--language", "en"});
    box.write("team.txt", "2\n3 1\n");
    const std::string flags = configured(box.read("problem/kattis/problem.yaml").value_or(""), "validator_flags: ");
    EXPECT_EQ(flags, "lang=en");
    fs::create_directory(box.path("feedback"));
    const std::string kattis = "problem/kattis/";
    const Finished validated = support::run(
        Launch(box.path(kattis + "output_validators/vertex_cover/run"),
               {kattis + "data/secret/01.in", kattis + "data/secret/01.ans", "feedback/", flags})
            .readingFile("team.txt"),
        box);
    EXPECT_EQ(validated.exitCode, 43);
    EXPECT_EQ(box.read("feedback/judgemessage.txt").value_or("").substr(0, 33), "PC: The vertices are not in order");

    const std::string cms = "problem/cms/vertexcover/";
    Launch checker(box.path(cms + "check/checker"), {cms + "input/input1.txt", cms + "output/output1.txt", "team.txt"});
    checker.writesStandardOutput = true;
    const Finished scored = support::run(checker, box);
    EXPECT_EQ(scored.exitCode, 0);
    EXPECT_EQ(scored.console, "The vertices are not in order\n");

    const std::string ejudge = "problem/ejudge/vertexcover/";
    const std::string environment = configured(box.read(ejudge + "serve.cfg").value_or(""), "checker_env = ");
    EXPECT_EQ(environment, "\"VC_CHECK_LANG=en\"");
    Launch ejudgeChecker(box.path(ejudge + "check-ejudge"), {ejudge + "tests/001.dat", "team.txt", ejudge + "tests/001.ans"});
    ejudgeChecker.environment = {{"VC_CHECK_LANG", "en"}};
    const Finished judged = support::run(ejudgeChecker, box);
    EXPECT_EQ(judged.exitCode, 5);
    EXPECT_EQ(judged.console, "PC: The vertices are not in order; line 2, column 3, byte 4\n");
}

// The typeset statements go where each judge shows one: DOMjudge's in the
// Kattis package (and so in its zip), CMS's in the task's folder.
TEST(StatementPdfs, GoWhereEachJudgeShowsThem)
{
    const std::vector<jury::PackageTest> tests{{"01", "a.clq", kTriangleInput, kTriangleAnswer, "2\n1 3\n", false},
                                               {"02", "b.clq", kPathInput, kPathAnswer, "1\n2\n", true}};
    const std::string programs = fs::path(support::checkProgram()).parent_path().string() + "/";
    const jury::JudgePrograms built{programs + "check",        programs + "check-kattis", programs + "check-cms",
                                    programs + "check-ejudge", programs + "check-input",  {}};
    jury::PackageSettings settings;
    settings.name = "cover";
    const jury::FileTree tree = jury::packageTree(tests, settings, built, {"%PDF rejecting", "%PDF scoring"});
    std::map<std::string, std::string> texts;
    for (const jury::TreeFile& file : tree)
        texts[file.path.generic_string()] = file.text;
    EXPECT_EQ(texts["kattis/problem_statement/problem.pdf"], "%PDF rejecting");
    EXPECT_EQ(texts["cms/cover/statement/statement.pdf"], "%PDF scoring");
    EXPECT_EQ(zipModes(texts["cover.zip"]).count("problem_statement/problem.pdf"), 1u);
}

// CMS's points: 100 exactly for any number of tests, every group worth a
// point at least, every test in one group.
TEST(CmsTask, PointsAddUpToExactly100)
{
    for (const std::size_t tests : std::initializer_list<std::size_t>{1, 2, 3, 7, 99, 100, 101, 250}) {
        SCOPED_TRACE(tests);
        const std::vector<jury::PointGroup> groups = jury::cmsPointGroups(tests);
        int points = 0;
        std::size_t covered = 0;
        for (const jury::PointGroup& g : groups) {
            EXPECT_GE(g.points, 1);
            EXPECT_GE(g.tests, 1u);
            points += g.points;
            covered += g.tests;
        }
        EXPECT_EQ(points, 100);
        EXPECT_EQ(covered, tests);
        EXPECT_EQ(groups.size(), std::min<std::size_t>(tests, 100));
    }
    const std::vector<jury::PointGroup> three = jury::cmsPointGroups(3);
    EXPECT_EQ(three[0].points, 34);
    EXPECT_EQ(three[1].points, 33);
    EXPECT_EQ(three[2].points, 33);
}

// ejudge's problem directory: the tests under ejudge's default names with
// check-ejudge's answer files, the checker, and the serve.cfg lines; the
// checker run as ejudge runs it, as a scoring checker with the
// environment the scoring lines set, the sample worth nothing.
TEST(EjudgeProblem, HoldsTheProblemAsEjudgeRunsIt)
{
    const TempDirectory box;
    makePackage(box, {"--partial-score", "0.5"});
    const std::string problem = "problem/ejudge/vertexcover/";
    EXPECT_EQ(filesBelow(box.path(problem)),
              (std::set<std::string>{"check-ejudge", "serve.cfg", "serve-scoring.cfg", "tests/001.dat",
                                     "tests/001.ans", "tests/002.dat", "tests/002.ans"}));
    EXPECT_EQ(box.read(problem + "tests/001.dat"), kTriangleInput);
    EXPECT_EQ(box.read(problem + "tests/001.ans"), kTriangleAnswer);
    EXPECT_EQ(box.read(problem + "tests/002.dat"), kPathInput);
    // The sample earns nothing: its answer file says so.
    EXPECT_EQ(box.read(problem + "tests/002.ans"), kPathAnswer + "test_score 0\n");

    struct Run {
        std::string test;
        std::string output;
        int exitCode;
        std::string score;
    };
    for (const Run& r : {Run{"001", "2\n1 3\n", 0, "100\n"}, Run{"001", "2\n3 1\n", 5, "50\n"},
                         Run{"001", "2\n1\n", 5, "0\n"}, Run{"001", "2\n1 x\n", 4, "0\n"},
                         Run{"002", "1\n2\n", 0, "0\n"}}) {
        SCOPED_TRACE(r.test + ": " + r.output);
        box.write("output", r.output);
        const std::string test = problem + "tests/" + r.test;
        Launch checker(box.path(problem + "check-ejudge"), {test + ".dat", "output", test + ".ans"});
        checker.environment = {{"EJUDGE_SCORING_CHECKER", "1"}, {"VC_TEST_SCORE", "100"}, {"VC_PARTIAL_SCORE", "0.5"}};
        checker.writesStandardOutput = true;
        const Finished run = support::run(checker, box);
        EXPECT_EQ(run.exitCode, r.exitCode) << run.console;
        EXPECT_EQ(run.standardOutput, r.score);
    }
}

// The native layout: the inputs and answer files, check, and check.exe
// when a directory named by --programs holds the Windows build.
TEST(NativeLayout, CarriesCheckExeFromTheWindowsBuild)
{
    const TempDirectory box;
    box.write("windows/check.exe", "MZ the Windows build");
    makePackage(box, {"--programs", box.path("windows")});
    EXPECT_EQ(filesBelow(box.path("problem/check")),
              (std::set<std::string>{"01", "01.a", "02", "02.a", "check", "check.exe"}));
    EXPECT_EQ(box.read("problem/check/check.exe"), "MZ the Windows build");
    EXPECT_EQ(box.read("problem/check/02.a"), kPathAnswer);
}

struct RefusedCase {
    std::vector<std::string> options;
    std::string message;
};

TEST(PackageSettings, RefusesWhatNoJudgeTakes)
{
    const std::vector<RefusedCase> cases{
        {{"--contest-time-limit", "0"},
         "vc-jury package: --contest-time-limit: a number of seconds above 0, at most a day, in whole "
         "milliseconds, not \"0\"\n"},
        {{"--contest-time-limit", "1.0005"},
         "vc-jury package: --contest-time-limit: a number of seconds above 0, at most a day, in whole "
         "milliseconds, not \"1.0005\"\n"},
        {{"--partial-score", "1.5"}, "vc-jury package: --partial-score: 0 to 1 with at most two decimals, not \"1.5\"\n"},
        {{"--partial-score", "0.333"},
         "vc-jury package: --partial-score: 0 to 1 with at most two decimals, not \"0.333\"\n"},
        {{"--license", "mit"},
         "vc-jury package: --license: unknown, public domain, cc0, cc by, cc by-sa, educational or permission, "
         "not \"mit\"\n"},
        {{"--rights-owner", "The jury"}, "vc-jury package: --rights-owner: a license of unknown has no rights owner\n"},
        {{"--license", "public domain", "--rights-owner", "The jury"},
         "vc-jury package: --rights-owner: a license of public domain has no rights owner\n"},
        {{"--license", "cc0"}, "vc-jury package: --license: a license of cc0 wants --rights-owner\n"},
        {{"--name", "Vertex Cover"}, "vc-jury package: --name: lower-case letters, digits, _ and -, not \"Vertex Cover\"\n"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.message);
        const TempDirectory box;
        box.write("graphs/a.clq", kPathDimacs);
        std::vector<std::string> arguments{"package", "--graphs", "graphs", "--out", "problem"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Finished run = vcJury(box, arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.console, c.message + "Run \"vc-jury package --help\" for the options.\n");
        EXPECT_FALSE(box.exists("problem"));
    }
}

}  // namespace
