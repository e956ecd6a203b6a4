#include "verdict.hpp"

#include "cp866.hpp"

namespace {

constexpr std::string_view kOkText = "ok";
constexpr std::string_view kWrongAnswerText = u8"WA Неверный ответ"_cp866;
constexpr std::string_view kWrongFormatText = u8"PE Неверный формат вывода"_cp866;
constexpr std::string_view kFailedText = u8"ОШИБКА"_cp866;
constexpr std::string_view kPartialTail = u8" Частично верный ответ"_cp866;

constexpr Message kExtraOutput{u8"Лишняя информация в выходном файле"_cp866, "Extra data in the output file"};
constexpr Message kInvalidCode{u8"Неверный код результата проверки"_cp866, "Invalid verdict code of the check"};

}  // namespace

Language language = Language::Russian;

VerdictText verdictText(Verdict verdict, bool extraOutput)
{
    switch (static_cast<int>(verdict)) {
    case 0:
        if (extraOutput)
            return {Verdict::WrongFormat, LightCyan, kWrongFormatText, text(kExtraOutput)};
        return {Verdict::Ok, LightGreen, kOkText, {}};
    case 1:
        return {verdict, LightRed, kWrongAnswerText, {}};
    case 2:
        return {verdict, LightRed, kWrongFormatText, {}};
    case 3:
    case 4:
        return {Verdict::CheckFailed, LightRed, kFailedText, text(kInvalidCode)};
    case 5:
        return {verdict, LightRed, kFailedText, {}};
    case 6:
        return {verdict, Yellow, concat("PC", kPartialTail), {}};
    default:
        return {verdict, Yellow, concat("PC", decimal(static_cast<int>(verdict) - 6), kPartialTail), {}};
    }
}

std::string_view verdictCode(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok:
        return "OK";
    case Verdict::WrongAnswer:
        return "WA";
    case Verdict::WrongFormat:
        return "PE";
    case Verdict::CheckFailed:
        return "FAIL";
    default:
        return "PC";
    }
}

Outcome outcomeOf(Verdict verdict, std::string_view comment, bool extraOutput)
{
    const VerdictText t = verdictText(verdict, extraOutput);
    return {t.code, t.colour, t.description, t.replacementComment.empty() ? comment : t.replacementComment};
}

Outcome checkFailed(std::string_view message) { return outcomeOf(Verdict::CheckFailed, message, false); }
