#include "startup.hpp"

#include "check_stream.hpp"
#include "cp866.hpp"
#include "memory.hpp"
#include "platform.hpp"
#include "report.hpp"
#include "verdict.hpp"

namespace {

constexpr Message kUsageHeader{u8"Тестирующая программа должна вызываться со следующими параметрами:"_cp866,
                               "The checker must be called with these arguments:"};
constexpr std::string_view kUsageArguments = " <input file> <output file> <answer file> [<result file>]";

// The program's name: argument 0, cut at 255 bytes, after its last
// backslash. Only backslashes count, as on the systems the checker was
// first written for.
ShortString programName()
{
    const ShortString path{platform::argumentText(0)};
    const std::string_view name = path;
    const std::size_t slash = name.rfind('\\');
    return slash == std::string_view::npos ? path : ShortString{name.substr(slash + 1)};
}

}  // namespace

int argumentCount() { return platform::argumentCount(); }
const char* argumentPath(int index) { return platform::argument(index); }
std::string_view argumentText(int index) { return platform::argumentText(index); }

void failUsage(std::string_view usage)
{
    finish(Verdict::CheckFailed, concat(text(kUsageHeader), "\r\n", programName(), usage));
}

void requireArguments(int least, int most, std::string_view usage)
{
    const int count = argumentCount();
    if (count < least || count > most)
        failUsage(usage);
}

void openArgument(CheckStream& stream, int index, StreamRole role)
{
    stream.open(argumentPath(index), argumentText(index), role);
}

void startUp(int argc, char** argv)
{
    platform::setArguments(argc, argv);
    installOutOfMemoryHandler();
    requireArguments(3, 4, kUsageArguments);

    // Recorded before any file is opened, so that a missing output file is
    // already reported into the result file.
    if (argumentCount() == 4) {
        resultFileName = argumentPath(4);
        resultFileText = argumentText(4);
    }

    openArgument(inputFile, 1, StreamRole::Input);
    openArgument(outputFile, 2, StreamRole::Output);
    openArgument(answerFile, 3, StreamRole::Answer);
}
