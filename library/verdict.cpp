#include "verdict.hpp"

#include "check_stream.hpp"
#include "cp866.hpp"
#include "platform.hpp"

#include <array>

std::string_view resultFileName;

namespace {

constexpr std::string_view kOkText = "ok";
constexpr std::string_view kWrongAnswerText = u8"WA Неверный ответ"_cp866;
constexpr std::string_view kWrongFormatText = u8"PE Неверный формат вывода"_cp866;
constexpr std::string_view kFailedText = u8"ОШИБКА"_cp866;
constexpr std::string_view kPartialTail = u8" Частично верный ответ"_cp866;

constexpr std::string_view kExtraOutput = u8"Лишняя информация в выходном файле"_cp866;
constexpr std::string_view kInvalidCode = u8"Неверный код результата проверки"_cp866;
constexpr std::string_view kNoResultFile = u8"Невозможно создать файл с результатом проверки "_cp866;

// The result description, as the last verdict text shown recorded it.
ShortString resultDescription;

void showVerdict(Colour colour, std::string_view text)
{
    resultDescription = text;
    if (resultFileName.empty())
        platform::writeConsole(colour, text);
}

// The failure path: the report always goes to the console, with a tone.
void failCheck(Verdict& verdict, ShortString& comment, std::string_view message)
{
    resultFileName = {};
    verdict = Verdict::CheckFailed;
    comment = message;
    showVerdict(LightRed, kFailedText);
    platform::sound(100, 30);
}

// The three CR LF lines of a result file. Each line is a label and one
// string of at most 255 bytes, so the whole text has a fixed bound.
class ResultText {
public:
    void line(std::string_view label, std::string_view value)
    {
        put(label);
        put(value);
        put("\r\n");
    }
    [[nodiscard]] std::string_view view() const { return {bytes_.data(), size_}; }

private:
    void put(std::string_view s)
    {
        for (const char c : s)
            bytes_[size_++] = c;
    }
    std::array<char, 3 * (24 + ShortString::kCapacity + 2)> bytes_{};
    std::size_t size_ = 0;
};

}  // namespace

VerdictText verdictText(Verdict verdict, bool extraOutput)
{
    switch (static_cast<int>(verdict)) {
    case 0:
        if (extraOutput)
            return {Verdict::WrongFormat, LightCyan, kWrongFormatText, kExtraOutput};
        return {Verdict::Ok, LightGreen, kOkText, {}};
    case 1:
        return {verdict, LightRed, kWrongAnswerText, {}};
    case 2:
        return {verdict, LightRed, kWrongFormatText, {}};
    case 3:
    case 4:
        return {Verdict::CheckFailed, LightRed, kFailedText, kInvalidCode};
    case 5:
        return {verdict, LightRed, kFailedText, {}};
    case 6:
        return {verdict, Yellow, concat("PC", kPartialTail), {}};
    default:
        return {verdict, Yellow, concat("PC", decimal(static_cast<int>(verdict) - 6), kPartialTail), {}};
    }
}

void finish(Verdict verdict, std::string_view commentText)
{
    ShortString comment = commentText;
    const int code = static_cast<int>(verdict);

    // Only an accepted answer looks at what is left of the output, and that
    // look may itself end the run with a read error.
    const bool extraOutput = code == 0 && !outputFile.atEndAfterBlanks();
    const VerdictText text = verdictText(verdict, extraOutput);
    if (text.code == Verdict::CheckFailed)
        failCheck(verdict, comment, text.replacementComment.empty() ? comment.view()
                                                                     : text.replacementComment);
    else {
        verdict = text.code;
        if (!text.replacementComment.empty())
            comment = text.replacementComment;
        showVerdict(text.colour, text.description);
    }

    if (!resultFileName.empty()) {
        ResultText file;
        file.line(".Result Number = ", decimal(static_cast<int>(verdict)));
        file.line(".Result Description = ", resultDescription);
        file.line(".Check Comments = ", comment);
        // resultFileName points into the command line, so it is terminated.
        if (!platform::writeNewFile(resultFileName.data(), file.view()))
            failCheck(verdict, comment, concat(kNoResultFile, resultFileName));
    }

    if (resultFileName.empty())
        showVerdict(LightGrey, concat(" ", comment, " ", "\r\n"));

    if (verdict == Verdict::CheckFailed)
        platform::exitProcess(5);

    const bool wroteFile = !resultFileName.empty();
    inputFile.close();
    outputFile.close();
    answerFile.close();
    platform::exitProcess(wroteFile ? 0 : static_cast<int>(static_cast<std::uint8_t>(verdict)));
}
