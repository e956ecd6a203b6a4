// check-cms: the vertex cover check as a checker of a CMS Batch task.
//
//   check-cms <input file> <correct output> <contestant output>
//
// The graph and the weights come from the test's input file, the optimum
// from the first integer of the correct output. Standard output gets the
// score, 1.0 or 0.0, standard error one line of UTF-8 for the contestant:
// translate:success for an accepted answer, otherwise the comment. A
// failure of the check exits with 1, the message on standard error.
#include "check_stream.hpp"
#include "judge_common.hpp"
#include "output_check.hpp"
#include "startup.hpp"

namespace {

constexpr int kFailed = 1;
constexpr std::string_view kUsageArguments = " <input file> <correct output> <contestant output>";
constexpr Message kNoScore{u8"Невозможно вывести оценку"_cp866, "Cannot write the score"};

int reportForCms(Outcome& outcome)
{
    if (outcome.verdict != Verdict::CheckFailed) {
        const bool accepted = outcome.verdict == Verdict::Ok;
        if (writeStandardOutput(accepted ? "1.0\n" : "0.0\n")) {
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
    openArgument(outputFile, 3, StreamRole::Output);
    judgeAnswer();
}
