// finish() sits above the streams: it asks the contestant's output whether
// anything is left in it, and closes the streams before the exit.
#include "check_stream.hpp"
#include "platform.hpp"
#include "verdict.hpp"

void finish(Verdict verdict, std::string_view comment)
{
    // A report that fails on its way (a reporter that found no memory)
    // must not report again.
    static bool reporting = false;
    if (reporting)
        platform::exitProcess(failureExitCode);
    // A harness whose exit unwinds (fuzz/) runs the next check afresh.
    struct Reported {
        ~Reported() { reporting = false; }
    };

    // Only an accepted answer looks at what is left of the output, and that
    // look may itself end the run with a read error, reported in its turn.
    const bool extraOutput = verdict == Verdict::Ok && !outputFile.atEndAfterBlanks();
    Outcome outcome = outcomeOf(verdict, comment, extraOutput);
    const Reported reported;
    reporting = true;
    const int exitCode = reporter(outcome);

    // A failed check ends at once, with the streams as they are.
    if (outcome.verdict != Verdict::CheckFailed) {
        inputFile.close();
        outputFile.close();
        answerFile.close();
    }
    platform::exitProcess(exitCode);
}
