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
#include "cp866.hpp"
#include "judge_common.hpp"
#include "output_check.hpp"
#include "startup.hpp"

namespace {

constexpr std::string_view kUsageArguments = " <input file> <correct output> <contestant output>";
constexpr Message kNoScore{u8"Невозможно вывести оценку"_cp866, "Cannot write the score"};

int partialShare = 0;  // hundredths

int reportForCms(Outcome& outcome)
{
    if (outcome.verdict != Verdict::CheckFailed) {
        const JudgeReport report = cmsReport(outcome, partialShare);
        if (writeStandardOutput(concat(report.score, "\n"))) {
            writeErrorLine(report.line.view());
            return report.exitCode;
        }
        outcome = checkFailed(text(kNoScore));
    }
    const JudgeReport failed = cmsReport(outcome, partialShare);
    writeErrorLine(failed.line.view());
    return failed.exitCode;
}

}  // namespace

int main(int argc, char** argv)
{
    startFrontEnd(argc, argv, reportForCms, cmsExitCode(Verdict::CheckFailed));
    requireArguments(3, 3, kUsageArguments);

    readInstanceFromInput(2);
    partialShare = readCorrectOutputSettings();
    openArgument(outputFile, 3, StreamRole::Output);
    judgeAnswer();
}
