// check-kattis: the vertex cover check as an output validator of the
// Kattis problem package format and of DOMjudge.
//
//   check-kattis <input file> <answer file> <feedback directory> [flags] < team output
//
// The graph and the weights come from the test's input file, the optimum
// from the first integer of the answer file (a reference output or a jury
// answer file alike), the team's output from standard input. Exit code 42
// accepts, 43 rejects (a wrong answer, a wrong format, a partial answer),
// 1 is a failure of the check. feedback/judgemessage.txt, which only the
// jury reads, gets the verdict and its comment on one line of UTF-8, then
// for a rejected answer the diagnosis: what is wrong and where. Flags:
// lang=ru, lang=en, and team_message, which also writes teammessage.txt
// for a rejected answer, the verdict line alone;
// an empty argument (two blanks in DOMjudge's flags) is no flag. The
// feedback files are written inside the directory, never through a link
// placed there, and without a byte of heap, so that a report of no memory
// gets through; only the diagnosis of a rejected answer takes memory, and
// finding none leaves it shorter.
#include "check_stream.hpp"
#include "cp866.hpp"
#include "judge_common.hpp"
#include "output_check.hpp"
#include "startup.hpp"

#include <limits>

namespace {

constexpr int kFailed = kattisExitCode(Verdict::CheckFailed);

constexpr std::string_view kUsageArguments =
    " <input file> <answer file> <feedback directory> [lang=ru|lang=en] [team_message] < team output";
constexpr Message kUnknownFlag{u8"Неизвестный флаг "_cp866, "Unknown validator flag "};
constexpr Message kNoFeedback{u8"Невозможно создать файл "_cp866, "Cannot create the file "};
constexpr Message kEmptyFeedbackDirectory{u8"Пустое имя каталога отзывов"_cp866, "Empty feedback directory name"};
constexpr Message kTeamOutput{u8"вывод команды"_cp866, "team output"};

bool teamMessage = false;

// The feedback directory is argument 3, known from the start, so that every
// failure reaches the judge message too.
const char* feedbackDirectory() { return argumentPath(3); }

// A file of the feedback directory as messages show it, with one slash.
ShortString feedbackFileText(std::string_view name)
{
    const std::string_view dir = argumentText(3);
    const bool slash = dir.empty() || dir.back() == '/' || dir.back() == '\\';
    return concat(dir, slash ? "" : "/", name);
}

bool writeFeedback(const char* name, const Utf8Text& text)
{
    return writeFileInDirectory(feedbackDirectory(), name, text.view());
}

// The judge message of a rejected answer: the verdict line, then the
// diagnosis. Never inlined, so that its buffers stay out of an accepted
// run's stack.
[[gnu::noinline]] bool writeDiagnosedJudgeMessage(Verdict verdict, const Utf8Text& line)
{
    return writeFeedback(kJudgeMessageFile,
                         feedbackText(line, faultLines(diagnoseRejection(verdict, {}), Detail::Brief)));
}

// The judge message, for the jury alone; an accepted answer's is the line
// alone, as it always was.
bool writeJudgeMessage(const Outcome& outcome, const Utf8Text& line)
{
    return outcome.verdict == Verdict::Ok ? writeFeedback(kJudgeMessageFile, feedbackText(line))
                                          : writeDiagnosedJudgeMessage(outcome.verdict, line);
}

int reportForKattis(Outcome& outcome)
{
    if (outcome.verdict != Verdict::CheckFailed) {
        const JudgeReport report = kattisReport(outcome);
        const bool forTeam = writesTeamMessage(outcome.verdict, teamMessage);
        const char* failed = !writeJudgeMessage(outcome, report.line) ? kJudgeMessageFile
                             : forTeam && !writeFeedback(kTeamMessageFile, feedbackText(report.line))
                                 ? kTeamMessageFile
                                 : nullptr;
        if (failed == nullptr)
            return report.exitCode;
        outcome = checkFailed(concat(text(kNoFeedback), feedbackFileText(failed)));
    }
    // The judge and the jury learn of a failure on standard error, and in
    // the judge message where it can still be written.
    const JudgeReport report = kattisReport(outcome);
    writeErrorLine(report.line.view());
    if (*feedbackDirectory() != '\0')
        (void)writeFeedback(kJudgeMessageFile, feedbackText(report.line));
    return report.exitCode;
}

void readFlags()
{
    for (int i = 4; i <= argumentCount(); ++i) {
        const std::string_view flag = argumentPath(i);
        if (flag.empty())
            continue;
        if (flag.starts_with("lang=") && languageNamed(flag.substr(5)))
            language = *languageNamed(flag.substr(5));
        else if (flag == "team_message")
            teamMessage = true;
        else
            finish(Verdict::CheckFailed, concat(text(kUnknownFlag), argumentText(i)));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    startFrontEnd(argc, argv, reportForKattis, kFailed);
    requireArguments(3, std::numeric_limits<int>::max(), kUsageArguments);
    if (*feedbackDirectory() == '\0')
        finish(Verdict::CheckFailed, text(kEmptyFeedbackDirectory));
    readFlags();

    readInstanceFromInput(2);
    outputFile.openStandardInput(text(kTeamOutput), StreamRole::Output);
    judgeAnswer();
}
