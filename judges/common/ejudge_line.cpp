// ejudge's comment with the place of the fault, apart from the rest of the
// judges' common part: only the programs that use it (check-ejudge, vc-jury
// explain) link the diagnosis.
#include "judge_common.hpp"

Utf8Text ejudgeLine(const Outcome& outcome, const Diagnosis& diagnosis)
{
    // One buffer, returned as it is.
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
