// check-ejudge: the vertex cover check as an ejudge checker.
//
//   check-ejudge <input file> <output file> <correct answer file>
//
// The instance comes whole from the jury's answer file, as for check
// (ejudge passes it when the problem sets use_corr). Exit codes are
// ejudge's: 0 accepted, 5 wrong answer (a partial answer too, worth no
// points here), 4 wrong output format, 6 a failure of the check. Standard
// error gets one line of UTF-8: the verdict and its comment, and where the
// fault stands when that fits in the 120 bytes ejudge shows.
#include "check_stream.hpp"
#include "jury_data.hpp"
#include "judge_common.hpp"
#include "output_check.hpp"
#include "platform.hpp"
#include "startup.hpp"

namespace {

constexpr std::string_view kUsageArguments = " <input file> <output file> <correct answer file>";

int reportToEjudge(Outcome& outcome)
{
    // The comment names the place of the fault where it fits.
    writeErrorLine(ejudgeLine(outcome, diagnoseRejection(outcome.verdict, {platform::argument(2)})).view());
    return ejudgeExitCode(outcome.verdict);
}

}  // namespace

int main(int argc, char** argv)
{
    startFrontEnd(argc, argv, reportToEjudge);
    if (platform::argumentCount() != 3)
        failUsage(kUsageArguments);

    openArgument(inputFile, 1, StreamRole::Input);
    openArgument(outputFile, 2, StreamRole::Output);
    openArgument(answerFile, 3, StreamRole::Answer);
    readJuryData();
    judgeAnswer();
}
