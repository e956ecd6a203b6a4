// Micro-benchmarks of the reading hot path: characters, separators and
// tokens from a CheckStream, and the integer conversion on its own.
//
// Each stream benchmark reads a whole file of about 1 MiB, written once to
// the temporary directory, so a figure includes the stream's refills and
// reads from the page cache, as the checker meets them.
#include "check_stream.hpp"
#include "integer_syntax.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kFileBytes = 1 << 20;

CheckStream stream;

// Neighbour lists as the answer files hold them: numbers 1 to 32767, each
// followed by a blank, lines ended by CR LF.
std::string answerLikeText()
{
    std::string text;
    std::uint32_t x = 12345;
    std::size_t onLine = 0;
    while (text.size() < kFileBytes) {
        x = x * 1103515245u + 12345u;
        text += std::to_string(1 + (x >> 16) % 32767);
        text += ++onLine % 500 == 0 ? "\r\n" : " ";
    }
    return text;
}

// Writes text once to a file of its own and returns its name.
std::string fileHolding(const std::string& tag, const std::string& text)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("check-stream-bench-" + tag + ".txt");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() ||
        std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    return path.string();
}

const std::string& numbersFile()
{
    static const std::string name = fileHolding("numbers", answerLikeText());
    return name;
}

const std::string& blanksFile()
{
    static const std::string name = fileHolding("blanks", std::string(kFileBytes, ' '));
    return name;
}

// Runs read over the whole of the named file once per iteration.
template <typename Read>
void readWhole(benchmark::State& state, const std::string& name, Read read)
{
    std::int64_t items = 0;
    for (auto _ : state) {
        stream.open(name.c_str(), name, StreamRole::Answer);
        items += read();
        stream.close();
    }
    state.SetItemsProcessed(items);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(name)));
}

void takeChar(benchmark::State& state)
{
    readWhole(state, numbersFile(), [] {
        std::int64_t n = 0;
        unsigned sum = 0;
        while (!stream.atEnd()) {
            sum += stream.takeChar();
            ++n;
        }
        benchmark::DoNotOptimize(sum);
        return n;
    });
}
BENCHMARK(takeChar);

void skipWhileBlanks(benchmark::State& state)
{
    readWhole(state, blanksFile(), [] {
        stream.skipWhile(Separators);
        return static_cast<std::int64_t>(kFileBytes);
    });
}
BENCHMARK(skipWhileBlanks);

void readToken(benchmark::State& state)
{
    readWhole(state, numbersFile(), [] {
        std::int64_t n = 0;
        while (!stream.atEndAfterBlanks()) {
            benchmark::DoNotOptimize(stream.readToken(Separators, Separators));
            ++n;
        }
        return n;
    });
}
BENCHMARK(readToken);

// Reads every number of the numbers file with the given operation.
template <typename Number>
void readNumbers(benchmark::State& state, Number (CheckStream::*read)())
{
    readWhole(state, numbersFile(), [read] {
        std::int64_t n = 0;
        std::int32_t sum = 0;
        while (!stream.atEndAfterBlanks()) {
            sum += (stream.*read)();
            ++n;
        }
        benchmark::DoNotOptimize(sum);
        return n;
    });
}
BENCHMARK_CAPTURE(readNumbers, readInt32, &CheckStream::readInt32);
BENCHMARK_CAPTURE(readNumbers, readInt16, &CheckStream::readInt16);

// The conversion alone, on a mix of the token shapes it accepts.
void parseIntegerMix(benchmark::State& state)
{
    const std::vector<std::string_view> tokens = {
        "7",     "42",         "31999", "1000",      "-17", "+5",          "$1F", "-$8000",
        "32767", "2147483647", "0",     "$FFFFFFFF", "999", "-2147483648", "12",  "00042",
    };
    for (auto _ : state) {
        for (const std::string_view token : tokens)
            benchmark::DoNotOptimize(parseInteger(token));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tokens.size()));
}
BENCHMARK(parseIntegerMix);

}  // namespace
