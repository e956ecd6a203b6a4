#include "judge_protocols.hpp"

JudgeReport kattisReport(const Outcome& outcome) { return {kattisExitCode(outcome.verdict), true, {}, judgeLine(outcome)}; }

Utf8Text feedbackText(const Utf8Text& line, const DiagnosisLines& faults)
{
    Utf8Text text = line;
    for (const ShortString& fault : faults)
        text.screen("\n").line(fault);
    text.screen("\n");
    return text;
}

bool writesTeamMessage(Verdict verdict, bool asked) { return asked && verdict != Verdict::Ok; }
