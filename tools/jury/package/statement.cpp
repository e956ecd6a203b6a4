#include "statement.hpp"

#include "embedded_files.hpp"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string_view>

namespace jury {
namespace {

namespace fs = std::filesystem;

// The words a statement needs beyond its template, in one language.
struct Words {
    std::string_view templateName;
    std::string_view sample;      // Sample 01
    std::string_view input;
    std::string_view output;
    std::string_view tooLarge;    // after "Sample 01"
    std::string_view outOfOrder;  // the start of the partial answer's sentence
    std::string_view rejected;
    std::string_view earns;       // before the percentage
    std::string_view earnsEnd;    // after it
    std::string_view earnsNothing;
};

constexpr Words kEnglish{
    "statement/problem.en.tex",
    "Sample",
    "Input",
    "Output",
    " is too large to show here; it is among the sample tests of the package.",
    "A cover of weight $C$ whose vertices are not printed in increasing order",
    " is not accepted.",
    " is partly right: it earns ",
    "\\% of the test's points.",
    " is partly right, but it earns no points.",
};

constexpr Words kRussian{
    "statement/problem.ru.tex",
    "Пример",
    "Входные данные",
    "Выходные данные",
    " слишком велик, чтобы привести его здесь; он есть среди примеров в пакете.",
    "Покрытие веса $C$, вершины которого выведены не в порядке возрастания,",
    " не принимается.",
    " засчитывается частично: оно приносит ",
    "\\% баллов за тест.",
    " засчитывается частично, но не приносит баллов.",
};

const Words& wordsOf(StatementLanguage language)
{
    return language == StatementLanguage::English ? kEnglish : kRussian;
}

// The template with each @@NAME@@ replaced by its value; every name must
// have one.
std::string fillTemplate(std::string_view text, const std::map<std::string, std::string, std::less<>>& values)
{
    std::string out;
    for (;;) {
        const std::size_t open = text.find("@@");
        const std::size_t close = open == std::string_view::npos ? open : text.find("@@", open + 2);
        if (close == std::string_view::npos) {
            out += text;
            return out;
        }
        const std::string_view name = text.substr(open + 2, close - open - 2);
        const auto value = values.find(name);
        if (value == values.end())
            throw std::logic_error("the statement's template names @@" + std::string(name) + "@@, which has no value");
        out += text.substr(0, open);
        out += value->second;
        text.remove_prefix(close + 2);
    }
}

// A number as a statement shows it: 2, 1.5, 12.5.
std::string plainNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string partialSentence(const Words& words, const PartialRule& partial)
{
    std::string sentence(words.outOfOrder);
    if (!partial.scores)
        return sentence.append(words.rejected);
    if (partial.share <= 0)
        return sentence.append(words.earnsNothing);
    return sentence.append(words.earns).append(plainNumber(partial.share * 100)).append(words.earnsEnd);
}

bool shown(const PackageTest& test)
{
    return test.input.size() <= kLargestShownSample && test.output.size() <= kLargestShownSample;
}

// One marked verbatim block: the comment line, then the bytes as they are.
std::string markedBlock(const PackageTest& test, std::string_view which, const std::string& bytes)
{
    std::string block = "% vc-jury sample " + test.name + " " + std::string(which) + "\n\\begin{verbatim}\n" + bytes;
    if (!bytes.empty() && bytes.back() != '\n')
        block += '\n';
    return block + "\\end{verbatim}\n";
}

std::string samplesSection(const Words& words, const std::vector<PackageTest>& tests)
{
    std::string section;
    for (const PackageTest& test : tests) {
        if (!test.sample)
            continue;
        const std::string title = std::string(words.sample) + " " + test.name;
        if (!shown(test)) {
            section += "\\section*{" + title + "}\n" + title + std::string(words.tooLarge) + "\n\n";
            continue;
        }
        section += "\\section*{" + title + "}\n\\textbf{" + std::string(words.input) + "}\n" +
                   markedBlock(test, "input", test.input) + "\\textbf{" + std::string(words.output) + "}\n" +
                   markedBlock(test, "output", test.output) + "\n";
    }
    return section;
}

std::string statementBody(const Words& words, const std::string& samples, const PartialRule& partial)
{
    return fillTemplate(embeddedFile(words.templateName),
                        {{"PARTIAL", partialSentence(words, partial)}, {"SAMPLES", samples}});
}

}  // namespace

std::string kattisStatement(StatementLanguage language, const std::vector<PackageTest>& tests,
                            const PartialRule& partial)
{
    const Words& words = wordsOf(language);
    std::string samples = samplesSection(words, tests);
    if (!samples.empty())
        samples = "% problemtools shows the tests of data/sample itself; the blocks below are\n"
                  "% kept for vc-jury verify --package, not shown a second time.\n"
                  "\\iffalse\n" + samples + "\\fi\n";
    return statementBody(words, samples, partial);
}

std::string statementDocument(const std::vector<PackageTest>& tests, const PackageSettings& settings,
                              const PartialRule& partial)
{
    return fillTemplate(embeddedFile("statement/document.tex"),
                        {{"TIME", plainNumber(settings.timeLimitSeconds)},
                         {"MEMORY", std::to_string(settings.memoryMegabytes)},
                         {"ENGLISH", statementBody(kEnglish, samplesSection(kEnglish, tests), partial)},
                         {"RUSSIAN", statementBody(kRussian, samplesSection(kRussian, tests), partial)}});
}

void addKattisStatements(FileTree& tree, const fs::path& kattis, const std::vector<PackageTest>& tests)
{
    const fs::path folder = kattis / "problem_statement";
    const PartialRule rejected;
    tree.push_back({folder / "problem.en.tex", kattisStatement(StatementLanguage::English, tests, rejected), {}, false});
    tree.push_back({folder / "problem.ru.tex", kattisStatement(StatementLanguage::Russian, tests, rejected), {}, false});
}

}  // namespace jury
