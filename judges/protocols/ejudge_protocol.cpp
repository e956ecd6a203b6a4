// ejudge's protocol, apart from the other judges': only the programs that
// use it (check-ejudge, vc-jury explain) link the diagnosis's places.
#include "judge_protocols.hpp"

#include "cp866.hpp"

namespace {

// The quotation marks of each language: ejudge's reports would show a
// double quote as '?'.
constexpr Utf8Text::QuotationMarks kRussianMarks{cp866::toUtf8(U'\u00AB'), cp866::toUtf8(U'\u00BB')};
constexpr Utf8Text::QuotationMarks kEnglishMarks{cp866::toUtf8(U'\u201C'), cp866::toUtf8(U'\u201D')};

}  // namespace

Utf8Text ejudgeLine(const Outcome& outcome, const Diagnosis& diagnosis)
{
    const Utf8Text::QuotationMarks& marks = language == Language::English ? kEnglishMarks : kRussianMarks;
    // One buffer, returned as it is.
    Utf8Text line;
    line.ejudgeLine(verdictCode(outcome.verdict), marks);
    if (!outcome.comment.empty())
        line.ejudgeLine(": ", marks).ejudgeLine(outcome.comment, marks);
    if (diagnosis.empty())
        return line;
    const ShortString location = faultLocation(diagnosis);
    if (!location.empty()) {
        Utf8Text tail;
        tail.ejudgeLine("; ", marks).ejudgeLine(location, marks);
        if (line.view().size() + tail.view().size() <= kEjudgeCommentBytes)
            line.ejudgeLine("; ", marks).ejudgeLine(location, marks);
    }
    return line;
}

std::int64_t ejudgePoints(Verdict verdict, const EjudgeScoring& scoring)
{
    if (verdict == Verdict::Ok)
        return scoring.points;
    return isPartial(verdict) ? partialPoints(scoring.shareHundredths, scoring.points) : 0;
}

ShortString ejudgeScore(Verdict verdict, const std::optional<EjudgeScoring>& scoring)
{
    if (!scoring || verdict == Verdict::CheckFailed)
        return {};
    return decimal(ejudgePoints(verdict, *scoring));
}

JudgeReport ejudgeReport(const Outcome& outcome, const Diagnosis& diagnosis,
                         const std::optional<EjudgeScoring>& scoring)
{
    return {ejudgeExitCode(outcome.verdict), true, ejudgeScore(outcome.verdict, scoring), ejudgeLine(outcome, diagnosis)};
}
