// Verdicts, outcomes, and finish(): the one way every run of the checker
// ends.
#pragma once

#include "message.hpp"
#include "short_string.hpp"

#include <cstdint>
#include <string_view>

// The outcome of a check. Any 8-bit value is a code: 3 and 4 are invalid
// and fail the check; 6 and above, and the negatives, are partial answers
// worth (code - 6) points.
enum class Verdict : std::int8_t {
    Ok = 0,
    WrongAnswer = 1,
    WrongFormat = 2,
    CheckFailed = 5,
    Partial = 6,
};

// Console colours of the 16-colour text palette used by the report.
enum Colour : int {
    LightGrey = 7,
    LightGreen = 10,
    LightCyan = 11,
    LightRed = 12,
    Yellow = 14,
};

// What finish() makes of a verdict code before anything is written: the
// final code, the verdict text and its colour, and the comment that
// replaces the caller's (empty when the caller's stands).
struct VerdictText {
    Verdict code;
    Colour colour;
    ShortString description;
    std::string_view replacementComment;
};

// The table behind finish(). extraOutput says whether more than
// separators are left in the contestant's output; only code 0 asks.
VerdictText verdictText(Verdict verdict, bool extraOutput);

// What a run ends with, as the judge is to be told: the final code after
// the table's replacements, its colour and verdict text, and the comment
// (code page 866).
struct Outcome {
    Verdict verdict;
    Colour colour;
    ShortString description;
    ShortString comment;
};

// The short code of a final verdict for the judges' one-line messages: OK,
// WA, PE, PC or FAIL.
std::string_view verdictCode(Verdict verdict);

Outcome outcomeOf(Verdict verdict, std::string_view comment, bool extraOutput);
// A failed check with the message as its comment.
Outcome checkFailed(std::string_view message);

// How an outcome reaches the judge; each front end has one. It reports the
// outcome and returns the process's exit code, and may first turn the
// outcome into a failed check (a report it could not write).
using Reporter = int (*)(Outcome& outcome);

// The reporter of this run; the checker's own console and result file
// unless a front end chose another before the run began.
extern Reporter reporter;
// The exit code of a failed check under the reporter's protocol: what a
// run ends with that fails again while it reports (it found no memory for
// the report), when nothing more can be told.
extern int failureExitCode;

// Reports the verdict through the reporter, closes the streams (unless the
// check failed) and ends the process. Never returns. A second call made
// while the first reports ends the process at once with failureExitCode.
[[noreturn]] void finish(Verdict verdict, std::string_view comment);
