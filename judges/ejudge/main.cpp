// check-ejudge: the vertex cover check as an ejudge checker.
//
//   check-ejudge <input file> <output file> <correct answer file>
//
// The instance comes whole from the jury's answer file, as for check
// (ejudge passes it when the problem sets use_corr). Exit codes are
// ejudge's: 0 accepted, 5 wrong answer (a partial answer too, worth no
// points here), 4 wrong output format, 6 a failure of the check. Standard
// error gets one line of UTF-8: the verdict and its comment.
#include "check_stream.hpp"
#include "jury_data.hpp"
#include "judge_common.hpp"
#include "output_check.hpp"
#include "startup.hpp"

namespace {

constexpr int kFailed = 6;

constexpr std::string_view kUsageArguments = " <input file> <output file> <correct answer file>";

int exitCodeOf(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok:
        return 0;
    case Verdict::WrongFormat:
        return 4;
    case Verdict::CheckFailed:
        return kFailed;
    default:
        return 5;
    }
}

int reportForEjudge(Outcome& outcome)
{
    writeErrorLine(judgeLine(outcome).view());
    return exitCodeOf(outcome.verdict);
}

}  // namespace

int main(int argc, char** argv)
{
    startFrontEnd(argc, argv, reportForEjudge, kFailed);
    requireArguments(3, 3, kUsageArguments);

    openArgument(inputFile, 1, StreamRole::Input);
    openArgument(outputFile, 2, StreamRole::Output);
    openArgument(answerFile, 3, StreamRole::Answer);
    readJuryData();
    judgeAnswer();
}
