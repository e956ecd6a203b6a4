// check-ejudge: the vertex cover check as an ejudge checker.
//
//   check-ejudge <input file> <output file> <correct answer file>
//
// The instance comes whole from the jury's answer file, as for check
// (ejudge passes it when the problem sets use_corr). Exit codes are
// ejudge's: 0 accepted, 5 wrong answer (a partial answer too, worth no
// points here), 4 wrong output format, 6 a failure of the check. Standard
// error gets one line of UTF-8: the verdict and its comment, and where the
// fault stands when that fits in the 120 bytes ejudge shows, with no '"',
// '&', '<' or '>', which ejudge's reports show as '?' (ejudgeLine).
//
// With scoring_checker = 1 ejudge sets EJUDGE_SCORING_CHECKER=1 and reads
// the test's score from standard output. The test's points then come from
// VC_TEST_SCORE and a partial answer's share of them from VC_PARTIAL_SCORE
// (0 unless set), both set by the problem's checker_env: standard output
// gets the points for an accepted answer, the share of them rounded down
// for a partial one (still exit code 5), 0 for any other rejection, and
// nothing when the check fails. A test of its own points (a sample worth
// nothing) says so after the instance in its answer file, "test_score 0",
// which comes before VC_TEST_SCORE.
#include "check_stream.hpp"
#include "jury_data.hpp"
#include "judge_common.hpp"
#include "output_check.hpp"
#include "startup.hpp"

#include <charconv>
#include <optional>

namespace {

constexpr int kFailed = ejudgeExitCode(Verdict::CheckFailed);

constexpr std::string_view kUsageArguments = " <input file> <output file> <correct answer file>";
constexpr const char* kScoringVariable = "EJUDGE_SCORING_CHECKER";
constexpr const char* kPointsVariable = "VC_TEST_SCORE";
constexpr const char* kShareVariable = "VC_PARTIAL_SCORE";
constexpr std::string_view kPointsKey = "test_score";
constexpr Message kNoPoints{u8"Проверка с оценкой не знает баллов теста: нет "_cp866,
                            "A scoring check without the test's points: no "};
constexpr Message kBadValue{u8"Неверное значение "_cp866, "Invalid value "};
constexpr Message kNoScore{u8"Невозможно вывести оценку"_cp866, "Cannot write the score"};

std::optional<EjudgeScoring> scoring;

[[noreturn]] void failOnVariable(const char* name, std::string_view value)
{
    finish(Verdict::CheckFailed, concat(text(kBadValue), name, "=", value));
}

// A test's points: a whole number of up to nine digits.
std::optional<long long> parsePoints(std::string_view value)
{
    long long points = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), points);
    if (error != std::errc() || end != value.data() + value.size() || points < 0 || value.size() > 9)
        return std::nullopt;
    return points;
}

long long pointsFrom(std::string_view value)
{
    const std::optional<long long> points = parsePoints(value);
    if (!points)
        failOnVariable(kPointsVariable, value);
    return *points;
}

void readScoringMode()
{
    if (environmentVariable(kScoringVariable).value_or("") != "1")
        return;
    const std::optional<std::string_view> points = environmentVariable(kPointsVariable);
    if (!points)
        finish(Verdict::CheckFailed, concat(text(kNoPoints), kPointsVariable));
    EjudgeScoring chosen{pointsFrom(*points), 0};
    if (const std::optional<std::string_view> share = environmentVariable(kShareVariable)) {
        const std::optional<int> hundredths = parseShare(*share);
        if (!hundredths)
            failOnVariable(kShareVariable, *share);
        chosen.shareHundredths = *hundredths;
    }
    scoring = chosen;
}

// The rest of the jury's answer file after the instance: the test's own
// points, when it has them.
void readTestPoints()
{
    while (!answerFile.atEndAfterBlanks()) {
        if (answerFile.readToken(NoChars, Separators).view() != kPointsKey)
            continue;
        const ShortString value = answerFile.readToken(Separators, Separators);
        const std::optional<long long> points = parsePoints(value.view());
        if (!points || !answerFile.atEndAfterBlanks())
            answerFile.reject(Verdict::CheckFailed, concat(text(kBadValue), kPointsKey, " ", value));
        if (scoring)
            scoring->points = *points;
    }
}

// The comment names the place of the fault where it fits; an accepted
// answer has no fault to place.
JudgeReport reportOf(const Outcome& outcome)
{
    if (outcome.verdict == Verdict::Ok)
        return ejudgeReport(outcome, {}, scoring);
    return ejudgeReport(outcome, diagnoseRejection(outcome.verdict, {argumentPath(2)}), scoring);
}

int reportForEjudge(Outcome& outcome)
{
    const ShortString score = ejudgeScore(outcome.verdict, scoring);
    if (!score.empty() && !writeStandardOutput(concat(score, "\n")))
        outcome = checkFailed(text(kNoScore));
    const JudgeReport report = reportOf(outcome);
    writeErrorLine(report.line.view());
    return report.exitCode;
}

}  // namespace

int main(int argc, char** argv)
{
    startFrontEnd(argc, argv, reportForEjudge, kFailed);
    requireArguments(3, 3, kUsageArguments);
    readScoringMode();

    openArgument(inputFile, 1, StreamRole::Input);
    openArgument(outputFile, 2, StreamRole::Output);
    openArgument(answerFile, 3, StreamRole::Answer);
    readJuryData();
    readTestPoints();
    judgeAnswer();
}
