#include "judge_protocols.hpp"

#include "report.hpp"

std::optional<Language> languageNamed(std::string_view name)
{
    if (name == "ru")
        return Language::Russian;
    if (name == "en")
        return Language::English;
    return std::nullopt;
}

bool isPartial(Verdict verdict) { return verdictCode(verdict) == "PC"; }

Utf8Text judgeLine(const Outcome& outcome)
{
    Utf8Text line;
    line.line(verdictCode(outcome.verdict));
    if (!outcome.comment.empty())
        line.line(": ").line(outcome.comment);
    return line;
}

JudgeReport checkReport(const Outcome& outcome)
{
    JudgeReport report{consoleExitCode(outcome.verdict), true, {}, {}};
    report.line.line(outcome.description);
    return report;
}
