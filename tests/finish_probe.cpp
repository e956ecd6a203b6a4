// finish_probe: ends a run through the real finish() with any verdict code,
// so that codes the vertex cover check never gives (3, 4, 7 and up, the
// negatives, extra output after Ok) are seen end to end.
//
//   finish_probe <code -128..127> <comment> <output file | -> [<result file>]
//
// The output file, unless "-", is opened as the contestant's output, as
// start-up would; what is left in it decides extra output after code 0.
#include "check_stream.hpp"
#include "report.hpp"
#include "platform.hpp"
#include "verdict.hpp"

#include <charconv>
#include <cstdint>
#include <string_view>

int main(int argc, char** argv)
{
    platform::setArguments(argc, argv);
    if (argc != 4 && argc != 5)
        return 120;
    const std::string_view codeText = argv[1];
    int code = 0;
    const auto [end, error] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
    if (error != std::errc{} || end != codeText.data() + codeText.size() || code < -128 || code > 127)
        return 121;

    resultFileName = resultFileText = argc == 5 ? argv[4] : "";
    if (std::string_view(argv[3]) != "-")
        outputFile.open(argv[3], argv[3], StreamRole::Output);
    finish(static_cast<Verdict>(static_cast<std::int8_t>(code)), argv[2]);
}
