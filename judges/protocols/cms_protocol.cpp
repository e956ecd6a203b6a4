#include "judge_protocols.hpp"

#include "check_stream.hpp"
#include "cp866.hpp"

namespace {

constexpr Message kBadShare{u8"Неверная доля баллов частичного ответа"_cp866, "Invalid share of a partial answer"};
constexpr Message kBadLanguage{u8"Неизвестный язык"_cp866, "Unknown language"};
constexpr std::string_view kShareKey = "partial_score";
constexpr std::string_view kLanguageKey = "lang";
constexpr std::string_view kSuccess = "translate:success";

void readLanguage()
{
    const ShortString name = answerFile.readToken(Separators, Separators);
    const std::optional<Language> chosen = languageNamed(name.view());
    if (!chosen)
        answerFile.reject(Verdict::CheckFailed, concat(text(kBadLanguage), " \"", name, "\""));
    language = *chosen;
}

}  // namespace

ShortString cmsScore(Verdict verdict, int shareHundredths)
{
    const int hundredths = verdict == Verdict::Ok ? kWholeShare : isPartial(verdict) ? shareHundredths : 0;
    ShortString score = shareText(hundredths);
    if (hundredths == 0 || hundredths == kWholeShare)
        score.append(".0");
    return score;
}

JudgeReport cmsReport(const Outcome& outcome, int shareHundredths)
{
    if (outcome.verdict == Verdict::CheckFailed)
        return {cmsExitCode(outcome.verdict), true, {}, judgeLine(outcome)};
    JudgeReport report{cmsExitCode(outcome.verdict), false, cmsScore(outcome.verdict, shareHundredths), {}};
    report.line.line(outcome.verdict == Verdict::Ok ? kSuccess : outcome.comment.view());
    return report;
}

int readCorrectOutputSettings()
{
    int share = 0;
    while (!answerFile.atEndAfterBlanks()) {
        const ShortString key = answerFile.readToken(NoChars, Separators);
        if (key.view() == kLanguageKey)
            readLanguage();
        if (key.view() != kShareKey)
            continue;
        const ShortString value = answerFile.readToken(Separators, Separators);
        const std::optional<int> hundredths = parseShare(value);
        if (!hundredths || !answerFile.atEndAfterBlanks())
            answerFile.reject(Verdict::CheckFailed, concat(text(kBadShare), " \"", value, "\""));
        share = *hundredths;
    }
    return share;
}
