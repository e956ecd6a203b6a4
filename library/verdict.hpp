// Verdicts, and finish(): the one way every run of the checker ends.
#pragma once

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

// The result file named on the command line; empty means the report goes
// to the console. It points into the command line, which outlives the run.
extern std::string_view resultFileName;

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

// Reports the verdict on the console or in the result file, closes the
// streams (unless the check failed) and ends the process. Never returns.
[[noreturn]] void finish(Verdict verdict, std::string_view comment);
