// The protocols of the judges' programs, as the tests expect them, typed
// once for the Linux and the Windows runners: each front end's exit codes,
// the one line it writes, and the answers of the path instance with the
// verdict every front end must give for them. The checker's own console and
// result file are in report_text.hpp.
#pragma once

#include "support/instances.hpp"
#include "support/text.hpp"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// Verdicts as the checker's own codes: 0 accepted, 1 a wrong answer, 2 a
// wrong format, 5 a failed check, 6 a partial answer.
inline constexpr int kAccepted = 0;
inline constexpr int kWrongAnswer = 1;
inline constexpr int kWrongFormat = 2;
inline constexpr int kFailedCheck = 5;
inline constexpr int kPartial = 6;

// A program of a judge's protocol and the exit code of each verdict.
struct Protocol {
    std::string_view program;  // as built, without .exe
    int accepted;
    int wrongAnswer;
    int wrongFormat;
    int partial;
    int failed;

    [[nodiscard]] int exitCode(int code) const
    {
        switch (code) {
        case kAccepted:
            return accepted;
        case kWrongAnswer:
            return wrongAnswer;
        case kWrongFormat:
            return wrongFormat;
        case kFailedCheck:
            return failed;
        default:
            return partial;
        }
    }
};

// Kattis and DOMjudge: 42 accepts, 43 rejects, 1 fails; the line goes to
// feedback/judgemessage.txt, and to standard error on a failure.
inline constexpr Protocol kKattis{"check-kattis", 42, 43, 43, 43, 1};
// CMS: the score on standard output, the contestant's text on standard
// error, exit 0; a failure exits with 1 and gives no score.
inline constexpr Protocol kCms{"check-cms", 0, 0, 0, 0, 1};
// ejudge: 0, 5 (a partial answer too), 4, and 6 for a failure; the line on
// standard error.
inline constexpr Protocol kEjudge{"check-ejudge", 0, 5, 4, 5, 6};
// The input validator: 42 a valid test, 43 an invalid one, 1 its failure.
inline constexpr Protocol kInputValidator{"check-input", 42, 43, 43, 43, 1};

// The short code of a verdict in the line: OK, WA, PE, PC or FAIL.
inline std::string verdictCode(int code)
{
    switch (code) {
    case kAccepted:
        return "OK";
    case kWrongAnswer:
        return "WA";
    case kWrongFormat:
        return "PE";
    case kFailedCheck:
        return "FAIL";
    default:
        return "PC";
    }
}

// The one line every front end writes, with its line end: "WA: Не
// покрывает", or just "OK" when there is no comment.
inline std::string judgeLine(int code, std::u8string_view comment)
{
    const std::string prefix = verdictCode(code);
    return (comment.empty() ? prefix : prefix + ": " + utf8(comment)) + "\n";
}

// What CMS is told of a verdict that is not a failure: the score on
// standard output and the text on standard error.
inline std::string cmsScore(int code) { return code == kAccepted ? "1.0\n" : "0.0\n"; }
inline std::string cmsText(int code, std::u8string_view comment)
{
    return code == kAccepted ? "translate:success\n" : utf8(comment) + "\n";
}

// One team output for the path instance (kPathInput with kPathOutput as
// the answer, or kPath as the jury's whole answer file) and the verdict
// every front end must give for it; the jury's diagnosis that follows the
// line in check-kattis's judge message (the output read from a file, so
// with its places); and the place that check-ejudge adds to its line.
struct AnswerCase {
    std::string name;
    std::string output;
    int code;
    std::u8string comment;
    std::u8string judgeDiagnosis = u8"";
    std::u8string ejudgeLocation = u8"";
    // The comment as check-ejudge writes it, when it differs: its quotation
    // marks (ejudge's reports show a double quote as '?').
    std::u8string ejudgeComment = u8"";

    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

inline std::u8string ejudgeComment(const AnswerCase& c) { return c.ejudgeComment.empty() ? c.comment : c.ejudgeComment; }

// The judge message of check-kattis: the line, then the diagnosis.
inline std::string judgeMessage(const AnswerCase& c) { return judgeLine(c.code, c.comment) + utf8(c.judgeDiagnosis); }

// The line of check-ejudge: the comment, then where the fault stands.
inline std::string ejudgeLine(const AnswerCase& c)
{
    const std::u8string comment = ejudgeComment(c);
    return judgeLine(c.code, c.ejudgeLocation.empty() ? comment : comment + u8"; " + c.ejudgeLocation);
}

// What a diagnosis says a token should have been.
inline const std::u8string kIntegerRange = u8"целое число от -2147483648 до 2147483647";
inline const std::u8string kVertexRange = u8"целое число от -32768 до 32767";

inline std::vector<AnswerCase> pathAnswers()
{
    return {
        {"accepted", kPathOutput, kAccepted, u8""},
        {"accepted_before_ctrl_z", "2\r\n1 3\x1a junk", kAccepted, u8""},
        {"vertex_above_n_weighs_nothing", "2 1 3 4", kAccepted, u8""},
        {"uncovered", "2\n1\n", kWrongAnswer, u8"Не покрывает",
         u8"ребро 2-3 не покрыто; всего непокрытых рёбер: 1\nвес перечисленных вершин 1, заявленная стоимость 2\n",
         u8"ребро 2-3"},
        {"wrong_cost", "3\n1 3\n", kWrongAnswer, u8"Неверный ответ",
         u8"заявленная стоимость 3 не равна оптимуму жюри 2\nвес перечисленных вершин 2, заявленная стоимость 3\n"},
        {"wrong_sum", "2\n1 3 3\n", kWrongAnswer, u8"Не совпадает реальная и выведенная стоимости",
         u8"вес перечисленных вершин 3, заявленная стоимость 2\n"},
        {"weights_differ", "2\n2\n", kWrongAnswer, u8"Не совпадает реальная и выведенная стоимости",
         u8"вес перечисленных вершин 5, заявленная стоимость 2\n"},
        {"bad_vertex", "2\n0 1 3\n", kWrongAnswer, u8"Неверный номер вершины 0",
         u8"вершина 0 на месте 1 списка меньше 1 (строка 2, столбец 1, байт 2)\n", u8"строка 2, столбец 1, байт 2"},
        {"unordered", "2\n3 1\n", kPartial, u8"Вершины неупорядочены",
         u8"вершина 1 на месте 2 списка стоит после 3 (строка 2, столбец 3, байт 4)\n", u8"строка 2, столбец 3, байт 4"},
        {"not_a_number", "2\n1 x\n", kWrongFormat, u8"Вместо \"x\" ожидалось целое число",
         u8"строка 2, столбец 3, байт 4: ожидалась вершина на месте 2 списка, " + kVertexRange + u8"\n",
         u8"строка 2, столбец 3, байт 4", u8"Вместо «x» ожидалось целое число"},
        // The comment and the place would not fit in the 120 bytes ejudge shows.
        {"empty", "", kWrongFormat, u8"Неожиданный конец файла, ожидалось целое число",
         u8"строка 1, столбец 1, байт 0: вывод кончается; ожидалась заявленная стоимость, " + kIntegerRange + u8"\n"},
        {"too_large", "2\n1 40000\n", kWrongFormat, u8"Слишком большое число (ожидалось Integer)",
         u8"строка 2, столбец 3, байт 4: ожидалась вершина на месте 2 списка, " + kVertexRange + u8"\n",
         u8"строка 2, столбец 3, байт 4"},
        {"too_long", "2\n" + std::string(256, '1'), kWrongFormat, u8"Слишком длинная строка во входном файле",
         u8"строка 2, столбец 1, байт 2: ожидалась вершина на месте 1 списка, " + kVertexRange + u8"\n"},
    };
}

}  // namespace support
