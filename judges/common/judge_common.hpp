// What the front ends of the judges' protocols share: the language of the
// run, the one-line message a judge shows, and the instance read as each
// protocol hands it over.
#pragma once

#include "diagnosis.hpp"
#include "message.hpp"
#include "short_string.hpp"
#include "utf8_text.hpp"
#include "verdict.hpp"

#include <optional>
#include <string_view>

// The environment variable that chooses the language of every front end:
// "ru" (the default) or "en".
inline constexpr const char* kLanguageVariable = "VC_CHECK_LANG";

// The language named by a flag or variable value; nullopt for any other.
std::optional<Language> languageNamed(std::string_view name);

// The start of every front end: the command line, its reporter and the
// exit code of its failed check, the failure on no memory, and the
// language from kLanguageVariable (a value that names none fails the
// check).
void startFrontEnd(int argc, char** argv, Reporter reporter, int failedExitCode);

// Whether a final verdict is a partial answer: a right cover, not in order.
bool isPartial(Verdict verdict);

// The verdict and comment on one line of safe UTF-8: "WA: Не покрывает",
// or just "OK" when there is no comment.
Utf8Text judgeLine(const Outcome& outcome);

// An environment variable of the run; nullopt when it is not set.
std::optional<std::string_view> environmentVariable(const char* name);

// The exit code of a verdict in the Kattis and DOMjudge protocol: 42
// accepted, 43 rejected (a wrong answer, a wrong format, a partial answer),
// 1 a failure of the check.
constexpr int kattisExitCode(Verdict verdict)
{
    return verdict == Verdict::Ok ? 42 : verdict == Verdict::CheckFailed ? 1 : 43;
}

// The exit code of a verdict in ejudge's protocol: 0 accepted, 4 a wrong
// format, 5 a wrong answer (a partial answer too), 6 a failure of the
// check.
constexpr int ejudgeExitCode(Verdict verdict)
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

// ejudge shows about this many bytes of a checker's comment.
inline constexpr std::size_t kEjudgeCommentBytes = 120;

// ejudge's comment: the judge line, then "; " and where the fault stands,
// when the whole fits in what ejudge shows. ejudge's reports show '"', '&',
// '<' and '>' as '?', so the line has none: a double quote shows as a
// quotation mark of the run's language (« » or “ ”), the others as their
// full-width forms.
Utf8Text ejudgeLine(const Outcome& outcome, const Diagnosis& diagnosis);

// Writes text and a line end to standard error.
void writeErrorLine(std::string_view utf8);

// Writes bytes to standard output; false when that failed or standard
// output was closed at the start.
bool writeStandardOutput(std::string_view bytes);

// Creates or truncates the regular file name inside directory and writes
// text to it, never through a link placed there; false when any step
// failed.
bool writeFileInDirectory(const char* directory, const char* name, std::string_view text);

// Opens the problem's input file (argument 1) and the answer file (answerIndex),
// and reads the instance from them: the graph and weights from the input,
// the optimum from the answer file.
void readInstanceFromInput(int answerIndex);
