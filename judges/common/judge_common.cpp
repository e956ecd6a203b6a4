#include "judge_common.hpp"

#include "check_stream.hpp"
#include "cp866.hpp"
#include "jury_data.hpp"
#include "memory.hpp"
#include "platform.hpp"
#include "startup.hpp"

namespace {

constexpr Message kUnknownLanguage{u8"Неизвестный язык "_cp866, "Unknown language "};

}  // namespace

std::optional<Language> languageNamed(std::string_view name)
{
    if (name == "ru")
        return Language::Russian;
    if (name == "en")
        return Language::English;
    return std::nullopt;
}

namespace {

void chooseLanguageFromEnvironment()
{
    const std::optional<std::string_view> value = platform::environment(kLanguageVariable);
    if (!value)
        return;
    const std::optional<Language> chosen = languageNamed(*value);
    if (!chosen)
        finish(Verdict::CheckFailed, concat(text(kUnknownLanguage), kLanguageVariable, "=", *value));
    language = *chosen;
}

}  // namespace

void startFrontEnd(int argc, char** argv, Reporter frontEndReporter)
{
    platform::setArguments(argc, argv);
    reporter = frontEndReporter;
    installOutOfMemoryHandler();
    chooseLanguageFromEnvironment();
}

Utf8Text judgeLine(const Outcome& outcome)
{
    Utf8Text line;
    line.line(verdictCode(outcome.verdict));
    if (!outcome.comment.empty())
        line.line(": ").line(outcome.comment);
    return line;
}

int kattisExitCode(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok:
        return 42;
    case Verdict::CheckFailed:
        return 1;
    default:
        return 43;
    }
}

int ejudgeExitCode(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok:
        return 0;
    case Verdict::WrongFormat:
        return 4;
    case Verdict::CheckFailed:
        return 6;
    default:
        return 5;
    }
}

Utf8Text ejudgeLine(const Outcome& outcome, const Diagnosis& diagnosis)
{
    // One buffer, returned as it is: a copy would cost an accepted run
    // more than the rest of its report.
    Utf8Text line = judgeLine(outcome);
    if (diagnosis.empty())
        return line;
    const ShortString location = faultLocation(diagnosis);
    if (!location.empty()) {
        Utf8Text tail;
        tail.line("; ").line(location);
        if (line.view().size() + tail.view().size() <= kEjudgeCommentBytes)
            line.line("; ").line(location);
    }
    return line;
}

void writeErrorLine(std::string_view utf8)
{
    platform::writeConsole(LightGrey, utf8);
    platform::writeConsole(LightGrey, "\n");
}

void readInstanceFromInput(int answerIndex)
{
    openArgument(inputFile, 1, StreamRole::Input);
    openArgument(answerFile, answerIndex, StreamRole::Answer);
    readProblemInput();
    readJuryCost();
}
