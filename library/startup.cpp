#include "startup.hpp"

#include "check_stream.hpp"
#include "cp866.hpp"
#include "memory.hpp"
#include "platform.hpp"
#include "verdict.hpp"

#include <string_view>

namespace {

constexpr std::string_view kUsageHeader =
    u8"Тестирующая программа должна вызываться со следующими параметрами:"_cp866;
constexpr std::string_view kUsageArguments = " <input file> <output file> <answer file> [<result file>]";

// The program's own name, without the directories before it.
std::string_view programName(std::string_view path)
{
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

void startUp()
{
    installOutOfMemoryHandler();

    const int count = platform::argumentCount();
    if (count != 3 && count != 4) {
        const ShortString path{std::string_view(platform::argument(0))};
        finish(Verdict::CheckFailed, concat(kUsageHeader, "\r\n", programName(path), kUsageArguments));
    }

    // Recorded before any file is opened, so that a missing output file is
    // already reported into the result file.
    resultFileName = count == 4 ? platform::argument(4) : "";

    inputFile.open(platform::argument(1), StreamRole::Input);
    outputFile.open(platform::argument(2), StreamRole::Output);
    answerFile.open(platform::argument(3), StreamRole::Answer);
}
