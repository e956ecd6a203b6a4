// check-input: the input validator of the problem, for a Kattis problem
// package and for DOMjudge.
//
//   check-input < test.in
//
// Reads one input file on standard input with the check's own rules and
// exits with 42 when it holds exactly the problem's input format (N, M, M
// edges, N weights, nothing after them), 43 otherwise, the first fault on
// standard error.
#include "check_stream.hpp"
#include "cp866.hpp"
#include "judge_common.hpp"
#include "jury_data.hpp"
#include "platform.hpp"

namespace {

constexpr int kValid = 42;
constexpr int kInvalid = 43;
constexpr Message kExtraData{u8"Лишняя информация после весов"_cp866, "Extra data after the weights"};
constexpr Message kInputName{u8"стандартный ввод"_cp866, "standard input"};

int reportValidity(Outcome& outcome)
{
    if (outcome.verdict == Verdict::Ok)
        return kValid;
    writeErrorLine(Utf8Text().line(outcome.comment).view());
    return kInvalid;
}

}  // namespace

int main(int argc, char** argv)
{
    startFrontEnd(argc, argv, reportValidity);
    inputFile.openStandardInput(text(kInputName), StreamRole::Input);
    readProblemInput();
    if (!inputFile.atEndAfterBlanks())
        inputFile.reject(Verdict::CheckFailed, text(kExtraData));
    finish(Verdict::Ok, "");
}
