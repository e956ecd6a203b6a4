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
// for a rejected answer: the verdict line alone.
#include "check_stream.hpp"
#include "cp866.hpp"
#include "judge_common.hpp"
#include "output_check.hpp"
#include "platform.hpp"
#include "startup.hpp"

#include <string>

namespace {

constexpr std::string_view kUsageArguments =
    " <input file> <answer file> <feedback directory> [lang=ru|lang=en] [team_message] < team output";
constexpr Message kUnknownFlag{u8"Неизвестный флаг "_cp866, "Unknown validator flag "};
constexpr Message kNoFeedback{u8"Невозможно создать файл "_cp866, "Cannot create the file "};
constexpr Message kTeamOutput{u8"вывод команды"_cp866, "team output"};

bool teamMessage = false;

// The feedback directory is argument 3, known from the start, so that every
// failure reaches the judge message too.
std::string_view feedbackDirectory() { return platform::argument(3); }

// A file of the feedback directory: dir joined to name, as a path or as
// messages show it.
std::string inDirectory(std::string_view dir, std::string_view name)
{
    std::string path(dir);
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    path += name;
    return path;
}

std::string feedbackFile(std::string_view name) { return inDirectory(feedbackDirectory(), name); }

bool writeFeedback(std::string_view name, std::string_view line)
{
    std::string text(line);
    text += '\n';
    return platform::writeNewFile(feedbackFile(name).c_str(), text);
}

// The judge message, for the jury alone: the verdict line, then the
// diagnosis of a rejected answer, a line each.
std::string judgeMessage(const Outcome& outcome, const Utf8Text& line)
{
    std::string message(line.view());
    if (outcome.verdict == Verdict::Ok)
        return message;
    for (const ShortString& fault : faultLines(diagnoseRejection(outcome.verdict, {}), Detail::Brief))
        message.append("\n").append(Utf8Text().line(fault).view());
    return message;
}

int reportToFeedbackDirectory(Outcome& outcome)
{
    if (outcome.verdict != Verdict::CheckFailed) {
        const Utf8Text line = judgeLine(outcome);
        const bool forTeam = teamMessage && outcome.verdict != Verdict::Ok;
        const std::string_view failed = !writeFeedback("judgemessage.txt", judgeMessage(outcome, line))
                                            ? "judgemessage.txt"
                                        : forTeam && !writeFeedback("teammessage.txt", line.view())
                                            ? "teammessage.txt"
                                            : "";
        if (failed.empty())
            return kattisExitCode(outcome.verdict);
        outcome = checkFailed(concat(text(kNoFeedback), inDirectory(platform::argumentText(3), failed)));
    }
    // The judge and the jury learn of a failure on standard error, and in
    // the judge message where it can still be written.
    const Utf8Text line = judgeLine(outcome);
    writeErrorLine(line.view());
    if (!feedbackDirectory().empty())
        (void)writeFeedback("judgemessage.txt", line.view());
    return kattisExitCode(Verdict::CheckFailed);
}

void readFlags()
{
    for (int i = 4; i <= platform::argumentCount(); ++i) {
        const std::string_view flag = platform::argument(i);
        if (flag.starts_with("lang=") && languageNamed(flag.substr(5)))
            language = *languageNamed(flag.substr(5));
        else if (flag == "team_message")
            teamMessage = true;
        else
            finish(Verdict::CheckFailed, concat(text(kUnknownFlag), platform::argumentText(i)));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    startFrontEnd(argc, argv, reportToFeedbackDirectory);
    if (platform::argumentCount() < 3)
        failUsage(kUsageArguments);
    readFlags();

    readInstanceFromInput(2);
    outputFile.openStandardInput(text(kTeamOutput), StreamRole::Output);
    judgeAnswer();
}
