#include "package_layout.hpp"

#include <cstdio>
#include <string_view>

namespace jury {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProblemYaml = R"(name: Minimum-weight vertex cover
license: permission
rights_owner: the jury
validation: custom
limits:
  memory: 1024
)";

constexpr std::string_view kStatement = R"(\problemname{Minimum-weight vertex cover}

Given a graph whose vertices have weights, choose a set of vertices such
that every edge has at least one end in the set, and the total weight of
the set is as small as possible.

\section*{Input}
The first line holds $N$ and $M$ ($0 \le N \le 32767$, $M \ge 0$): the
number of vertices and of edges. Each of the next $M$ lines holds an edge,
two vertices $u$ and $v$ ($1 \le u, v \le N$). The last line holds the $N$
weights of the vertices $1$ to $N$, each between $1$ and $32767$.

\section*{Output}
On the first line, the smallest total weight $C$ of a vertex cover. On the
second line, the vertices of one cover of weight $C$, in increasing order,
separated by blanks.
)";

constexpr std::string_view kValidatorBuild =
    "#!/bin/sh\n# run is a statically linked program: nothing to compile.\nchmod +x run\n";

void addText(FileTree& tree, fs::path path, std::string_view text)
{
    tree.push_back({std::move(path), std::string(text), {}, false});
}

void addProgram(FileTree& tree, fs::path path, const fs::path& program)
{
    tree.push_back({std::move(path), {}, program, true});
}

// A validator directory of a Kattis package: the static program as run,
// and a build script with nothing to compile.
void addValidator(FileTree& tree, const fs::path& directory, const fs::path& program)
{
    addProgram(tree, directory / "run", program);
    tree.push_back({directory / "build", std::string(kValidatorBuild), {}, true});
}

std::string cmsTaskYaml(std::size_t tests, const PackageSettings& settings)
{
    char limit[32];
    std::snprintf(limit, sizeof limit, "%.1f", settings.timeLimitSeconds);
    return "name: " + settings.name + "\ntitle: Minimum-weight vertex cover\ntime_limit: " + limit +
           "\nmemory_limit: " + std::to_string(settings.memoryMegabytes) + "\nn_input: " + std::to_string(tests) + "\ninfile: ''\noutfile: ''\npublic_testcases: 0\n"
           "score_type: Sum\nscore_type_parameters: " + std::to_string(tests == 0 ? 0 : 100 / tests) + "\n";
}

void addTestsLayout(FileTree& tree, const std::vector<PackageTest>& tests)
{
    for (const PackageTest& t : tests) {
        const fs::path folder = fs::path("tests") / t.name;
        addText(tree, folder / "input.txt", t.input);
        addText(tree, folder / "answer.txt", t.answer);
        addText(tree, folder / "output.txt", t.output);
    }
}

void addKattisLayout(FileTree& tree, const std::vector<PackageTest>& tests, const JudgePrograms& programs)
{
    const fs::path kattis = "kattis";
    addText(tree, kattis / "problem.yaml", kProblemYaml);
    addText(tree, kattis / "problem_statement" / "problem.en.tex", kStatement);
    for (const PackageTest& t : tests) {
        const fs::path data = kattis / "data" / (t.sample ? "sample" : "secret");
        addText(tree, data / (t.name + ".in"), t.input);
        addText(tree, data / (t.name + ".ans"), t.output);
    }
    addValidator(tree, kattis / "output_validators" / "vertex_cover", programs.checkKattis);
    addValidator(tree, kattis / "input_validators" / "vertex_cover", programs.checkInput);
}

void addCheckLayout(FileTree& tree, const std::vector<PackageTest>& tests, const JudgePrograms& programs)
{
    for (const PackageTest& t : tests) {
        addText(tree, fs::path("check") / t.name, t.input);
        addText(tree, fs::path("check") / (t.name + ".a"), t.answer);
    }
    addProgram(tree, fs::path("check") / "check", programs.check);
}

void addCmsLayout(FileTree& tree, const std::vector<PackageTest>& tests, const PackageSettings& settings,
                  const JudgePrograms& programs)
{
    const fs::path cms = "cms";
    for (std::size_t i = 0; i < tests.size(); ++i) {
        const std::string k = std::to_string(i);
        addText(tree, cms / "input" / ("input" + k + ".txt"), tests[i].input);
        addText(tree, cms / "output" / ("output" + k + ".txt"), tests[i].output);
    }
    addText(tree, cms / "task.yaml", cmsTaskYaml(tests.size(), settings));
    addProgram(tree, cms / "check" / "checker", programs.checkCms);
}

}  // namespace

FileTree packageTree(const std::vector<PackageTest>& tests, const PackageSettings& settings,
                     const JudgePrograms& programs)
{
    FileTree tree;
    addTestsLayout(tree, tests);
    addKattisLayout(tree, tests, programs);
    addCheckLayout(tree, tests, programs);
    addCmsLayout(tree, tests, settings, programs);
    return tree;
}

}  // namespace jury
