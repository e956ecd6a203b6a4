// The judges' protocols: what each judge's program gives for an outcome of
// the check, computed in one place. The front ends write it where their
// judge reads it; vc-jury explain and verify --package read it from here
// to say and to expect what a judge sees. Nothing here touches the
// operating system: the front ends do the writing.
//
//   check         the exit code (the verdict's code), the verdict text on
//                 the console or in the result file (the library's report)
//   check-kattis  42 accepted, 43 rejected, 1 a failed check;
//                 feedback/judgemessage.txt (the line, then the diagnosis),
//                 teammessage.txt (the line) with the team_message flag,
//                 and standard error for a failed check
//   check-cms     the score on standard output (1.0, a partial answer's
//                 share, 0.0), the contestant's text on standard error,
//                 exit 0; a failed check exits with 1, no score
//   check-ejudge  0, 5 (a partial answer too), 4, and 6 for a failed
//                 check; the line on standard error; with ejudge's scoring
//                 checker the test's points on standard output
#pragma once

#include "diagnosis.hpp"
#include "message.hpp"
#include "partial_share.hpp"
#include "short_string.hpp"
#include "utf8_text.hpp"
#include "verdict.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

// The environment variable that chooses the language of every front end:
// "ru" (the default) or "en".
inline constexpr const char* kLanguageVariable = "VC_CHECK_LANG";

// The language named by a flag or variable value; nullopt for any other.
std::optional<Language> languageNamed(std::string_view name);

// Whether a final verdict is a partial answer: a right cover, not in order.
bool isPartial(Verdict verdict);

// The verdict and comment on one line of safe UTF-8: "WA: Не покрывает",
// or just "OK" when there is no comment.
Utf8Text judgeLine(const Outcome& outcome);

// What one judge's program gives for an outcome: its exit code, the score
// it writes on standard output, and its message's one line (without its
// line end) on the channel its judge reads.
struct JudgeReport {
    int exitCode = 0;
    // Whether the judge takes the verdict from the exit code; CMS reads
    // only the score, and the exit code only says the check failed.
    bool verdictInExitCode = true;
    ShortString score;  // without its line end; empty when none is written
    Utf8Text line;
};

// check: the exit code of its console report, and its verdict text; its
// own texts are always Russian.
JudgeReport checkReport(const Outcome& outcome);

// --- Kattis and DOMjudge -------------------------------------------------

inline constexpr const char* kJudgeMessageFile = "judgemessage.txt";
inline constexpr const char* kTeamMessageFile = "teammessage.txt";

// 42 accepted, 43 rejected (a wrong answer, a wrong format, a partial
// answer), 1 a failure of the check.
constexpr int kattisExitCode(Verdict verdict)
{
    return verdict == Verdict::Ok ? 42 : verdict == Verdict::CheckFailed ? 1 : 43;
}

// The exit code and the line, which heads the judge message; a failed
// check also writes the line to standard error.
JudgeReport kattisReport(const Outcome& outcome);

// A feedback file's text: the line, then each fault on a line of its own
// (a rejected answer's judge message), and a line end.
Utf8Text feedbackText(const Utf8Text& line, const DiagnosisLines& faults = {});

// Whether teammessage.txt is written: for a rejected answer, when the
// validator's flags ask for it.
bool writesTeamMessage(Verdict verdict, bool asked);

// --- CMS -------------------------------------------------------------------

constexpr int cmsExitCode(Verdict verdict) { return verdict == Verdict::CheckFailed ? 1 : 0; }

// The score: 1.0, 0.0, or a partial answer's share of the points ("0.5",
// "0.25"), which is 0.0 or 1.0 at the ends.
ShortString cmsScore(Verdict verdict, int shareHundredths);

// The score and the contestant's text (translate:success for an accepted
// answer, else the comment); a failed check gives no score and the judge
// line.
JudgeReport cmsReport(const Outcome& outcome, int shareHundredths);

// Reads the rest of CMS's correct output after the optimum from the
// answer file: the reference cover, then perhaps "lang en" (or ru), which
// chooses the language at once, and "partial_score SHARE" last. Returns
// the share in hundredths, 0 without the line; a bad language or share
// fails the check.
int readCorrectOutputSettings();

// --- ejudge ----------------------------------------------------------------

// 0 accepted, 4 a wrong format, 5 a wrong answer (a partial answer too),
// 6 a failure of the check.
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

// The test's points and a partial answer's share of them, when ejudge
// reads a score from the check (scoring_checker).
struct EjudgeScoring {
    std::int64_t points = 0;
    int shareHundredths = 0;
};

// The points of a verdict: all of them for an accepted answer, the share
// rounded down for a partial one, none for any other.
std::int64_t ejudgePoints(Verdict verdict, const EjudgeScoring& scoring);

// The score line's text: the points when ejudge scores, empty when it
// does not or the check failed.
ShortString ejudgeScore(Verdict verdict, const std::optional<EjudgeScoring>& scoring);

// The exit code, the points when ejudge scores (none for a failed check)
// and the comment with the fault's place (diagnosis).
JudgeReport ejudgeReport(const Outcome& outcome, const Diagnosis& diagnosis,
                         const std::optional<EjudgeScoring>& scoring);
