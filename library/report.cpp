#include "report.hpp"

#include "cp866.hpp"
#include "platform.hpp"
#include "utf8_text.hpp"

#include <array>

std::string_view resultFileName;
std::string_view resultFileText;

Reporter reporter = reportForCheck;
int failureExitCode = 5;

namespace {

// The tone of a failed check on a console that can sound one.
constexpr unsigned kFailureToneHertz = 100;
constexpr unsigned kFailureToneMilliseconds = 30;

constexpr Message kNoResultFile{u8"Невозможно создать файл с результатом проверки "_cp866,
                                "Cannot create the result file "};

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

bool writeResultFile(const Outcome& outcome)
{
    ResultText file;
    file.line(".Result Number = ", decimal(static_cast<int>(outcome.verdict)));
    file.line(".Result Description = ", outcome.description);
    file.line(".Check Comments = ", outcome.comment);
    // resultFileName points into the command line, so it is terminated.
    return platform::writeNewFile(resultFileName.data(), file.view());
}

}  // namespace

void showOnConsole(const Outcome& outcome)
{
    platform::writeConsole(outcome.colour, Utf8Text().screen(outcome.description).view());
    if (outcome.verdict == Verdict::CheckFailed)
        platform::sound(kFailureToneHertz, kFailureToneMilliseconds);
    // One string of at most 255 bytes: a long comment loses its tail.
    platform::writeConsole(LightGrey, Utf8Text().screen(concat(" ", outcome.comment, " ", "\r\n")).view());
}

int reportForCheck(Outcome& outcome)
{
    const bool failed = outcome.verdict == Verdict::CheckFailed;
    if (!failed && !resultFileName.empty()) {
        if (writeResultFile(outcome))
            return 0;
        outcome = checkFailed(concat(text(kNoResultFile), resultFileText));
    }
    showOnConsole(outcome);
    return consoleExitCode(outcome.verdict);
}
