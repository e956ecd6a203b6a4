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

void startFrontEnd(int argc, char** argv, Reporter frontEndReporter, int failedExitCode)
{
    platform::setArguments(argc, argv);
    reporter = frontEndReporter;
    failureExitCode = failedExitCode;
    installOutOfMemoryHandler();
    chooseLanguageFromEnvironment();
}

std::optional<std::string_view> environmentVariable(const char* name) { return platform::environment(name); }

void writeErrorLine(std::string_view utf8)
{
    platform::writeConsole(LightGrey, utf8);
    platform::writeConsole(LightGrey, "\n");
}

bool writeStandardOutput(std::string_view bytes) { return platform::writeStandardOutput(bytes); }

bool writeFileInDirectory(const char* directory, const char* name, std::string_view text)
{
    return platform::writeFileInDirectory(directory, name, text);
}

void readInstanceFromInput(int answerIndex)
{
    openArgument(inputFile, 1, StreamRole::Input);
    openArgument(answerFile, answerIndex, StreamRole::Answer);
    readProblemInput();
    readJuryCost();
}
