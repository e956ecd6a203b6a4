// check-cms: the vertex cover check as a checker of a CMS Batch task.
//
//   check-cms <input file> <correct output> <contestant output>
//
// The graph and the weights come from the test's input file, the optimum
// from the first integer of the correct output. CMS passes nothing else, so
// the share of the points that a partial answer earns is a line of the
// correct output after the reference output, "partial_score 0.5"; without
// it a partial answer earns nothing. A line "lang en" (or ru) before it
// chooses the language of the messages, as CMS sets no environment for the
// checker. Standard output gets the score, 1.0,
// the share for a partial answer or 0.0, standard error one line of UTF-8
// for the contestant: translate:success for an accepted answer, otherwise
// the comment. A failure of the check exits with 1, the message on
// standard error.
#include "check_stream.hpp"
#include "judge_common.hpp"
#include "output_check.hpp"
#include "partial_share.hpp"
#include "startup.hpp"

#include <optional>
#include <string>

namespace {

constexpr int kFailed = 1;
constexpr std::string_view kUsageArguments = " <input file> <correct output> <contestant output>";
constexpr Message kNoScore{u8"Невозможно вывести оценку"_cp866, "Cannot write the score"};
constexpr Message kBadShare{u8"Неверная доля баллов частичного ответа"_cp866, "Invalid share of a partial answer"};
constexpr Message kBadLanguage{u8"Неизвестный язык"_cp866, "Unknown language"};
constexpr std::string_view kShareKey = "partial_score";
constexpr std::string_view kLanguageKey = "lang";

int partialShare = 0;  // hundredths

// The score line: 1.0, 0.0, or a partial answer's share of the points.
std::string scoreLine(Verdict verdict)
{
    int hundredths = verdict == Verdict::Ok ? kWholeShare : isPartial(verdict) ? partialShare : 0;
    std::string line(shareText(hundredths));
    if (hundredths == 0 || hundredths == kWholeShare)
        line += ".0";
    return line + "\n";
}

void readLanguage()
{
    const ShortString name = answerFile.readToken(Separators, Separators);
    const std::optional<Language> chosen = languageNamed(name.view());
    if (!chosen)
        answerFile.reject(Verdict::CheckFailed, concat(text(kBadLanguage), " \"", name, "\""));
    language = *chosen;
}

// The rest of the correct output after the optimum: the reference cover,
// then perhaps the language, and the key and the share last.
void readPartialShare()
{
    while (!answerFile.atEndAfterBlanks()) {
        const ShortString key = answerFile.readToken(NoChars, Separators);
        if (key.view() == kLanguageKey)
            readLanguage();
        if (key.view() != kShareKey)
            continue;
        const ShortString share = answerFile.readToken(Separators, Separators);
        const std::optional<int> hundredths = parseShare(share);
        if (!hundredths || !answerFile.atEndAfterBlanks())
            answerFile.reject(Verdict::CheckFailed, concat(text(kBadShare), " \"", share, "\""));
        partialShare = *hundredths;
    }
}

int reportForCms(Outcome& outcome)
{
    if (outcome.verdict != Verdict::CheckFailed) {
        const bool accepted = outcome.verdict == Verdict::Ok;
        if (writeStandardOutput(scoreLine(outcome.verdict))) {
            writeErrorLine(accepted ? std::string_view("translate:success") : Utf8Text().line(outcome.comment).view());
            return 0;
        }
        outcome = checkFailed(text(kNoScore));
    }
    writeErrorLine(judgeLine(outcome).view());
    return kFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    startFrontEnd(argc, argv, reportForCms, kFailed);
    requireArguments(3, 3, kUsageArguments);

    readInstanceFromInput(2);
    readPartialShare();
    openArgument(outputFile, 3, StreamRole::Output);
    judgeAnswer();
}
