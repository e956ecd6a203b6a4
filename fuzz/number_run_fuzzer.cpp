// libFuzzer target: runs of plain numbers against the exact reader.
//
// Input: three bytes of choices (the limit, the largest run asked for, the
// sizes of the blocks the file is read in), then the bytes of a file.
//
// First the two decoders alone: the bytes are placed at each offset 0 to 63
// from a 64-byte boundary and cut off at several places, as a block's end
// would cut them (a 0 at the cut, digits and blanks after it that no
// decoder may look at); the portable and the vector decoder must take the
// same numbers and stop at the same byte.
//
// Then whole streams: the file is read through CheckStream in blocks of
// chosen sizes (read() is wrapped), once by the exact reader alone
// (readInt16 up to the end) and once with each decoder in the way the
// checker reads its lists: a run, then readInt16 for one token. Both must
// read the same numbers, stand at the same place after each run as the
// exact reader after as many numbers, and end the same way: at the end of
// the data, or with the same report. A report ends the check through
// _exit, wrapped as in check_fuzzer, and writes to standard error are
// caught.
#include "check_stream.hpp"
#include "number_run.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

extern "C" {
[[noreturn]] void __real__exit(int code);
ssize_t __real_write(int fd, const void* buffer, size_t count);
ssize_t __real_read(int fd, void* buffer, size_t count);
}

namespace {

struct RunEnded {
    int exitCode;
};

bool running = false;
std::string console;
// The sizes the reads of a watched file are cut to, in turn, and how many
// reads each watched descriptor has had.
std::vector<std::size_t> blockSizes;
std::map<int, std::size_t> readsOf;

}  // namespace

extern "C" [[noreturn]] void __wrap__exit(int code)
{
    if (!running)
        __real__exit(code);
    running = false;
    throw RunEnded{code};
}

extern "C" ssize_t __wrap_write(int fd, const void* buffer, size_t count)
{
    if (!running || fd != STDERR_FILENO)
        return __real_write(fd, buffer, count);
    console.append(static_cast<const char*>(buffer), count);
    return static_cast<ssize_t>(count);
}

extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t count)
{
    if (running && !blockSizes.empty()) {
        std::size_t& reads = readsOf[fd];
        count = std::min(count, blockSizes[reads++ % blockSizes.size()]);
    }
    return __real_read(fd, buffer, count);
}

namespace {

void expect(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "number_run_fuzzer: %s\n", what);
        std::abort();
    }
}

constexpr std::size_t kAlignment = 64;
constexpr std::size_t kSlack = 80;  // junk after the cut, and room for the packing

void compareDecoders(std::string_view data, std::size_t max, std::int16_t limit)
{
    if (!number_run::vectorDecoderAvailable())
        return;
    std::vector<unsigned char> arena(data.size() + 2 * kAlignment + kSlack);
    auto* const base = reinterpret_cast<unsigned char*>(
        (reinterpret_cast<std::uintptr_t>(arena.data()) + kAlignment - 1) & ~std::uintptr_t{kAlignment - 1});
    std::vector<std::int16_t> portable(max + kSlack);
    std::vector<std::int16_t> vector(max + kSlack);
    const std::array<std::size_t, 5> cuts = {data.size(), data.size() * 3 / 4, data.size() / 2 + 1,
                                             data.size() / 3, 64 + data.size() % 7};
    for (std::size_t offset = 0; offset < kAlignment; ++offset) {
        for (const std::size_t cut : cuts) {
            const std::size_t length = std::min(cut, data.size());
            unsigned char* const begin = base + offset;
            std::memcpy(begin, data.data(), length);
            begin[length] = 0;
            for (std::size_t i = 1; i < kSlack; ++i)
                begin[length + i] = i % 3 == 0 ? ' ' : '7';
            const NumberRun a = number_run::decodePortable(begin, begin + length, portable.data(), max, limit);
            const NumberRun b = number_run::decodeVector(begin, begin + length, vector.data(), max, limit);
            expect(a.count == b.count, "the decoders take different counts");
            expect(a.stop == b.stop, "the decoders stop at different bytes");
            expect(std::equal(portable.begin(), portable.begin() + static_cast<std::ptrdiff_t>(a.count),
                              vector.begin()),
                   "the decoders read different values");
            expect(a.count <= max, "a run longer than asked for");
        }
    }
}

// Where a stream stands: the reads of its file so far and what is left of
// the block.
struct Place {
    std::size_t reads;
    std::size_t left;
    bool operator==(const Place&) const = default;
};

struct Reading {
    std::vector<std::int16_t> values;
    std::vector<Place> after;  // after[k]: where the stream stood after k values
    std::vector<std::size_t> runs;  // how many each run took
    int exitCode = -1;  // -1: the data ended
    std::string console;
};

CheckStream stream;

Place placeOf()
{
    std::size_t reads = 0;
    for (const auto& [fd, n] : readsOf)
        reads += n;
    return {reads, stream.bufferedLeft()};
}

// Reads the file at path to its end: with runs of the given decoder
// (asking for up to max numbers each), or by readInt16 alone.
Reading readAll(const std::string& path, bool withRuns, std::size_t max, std::int16_t limit)
{
    Reading r;
    readsOf.clear();
    console.clear();
    std::vector<std::int16_t> run(max + kSlack);
    running = true;
    try {
        stream.open(path.c_str(), "data", StreamRole::Output);
        r.after.push_back(placeOf());
        while (!stream.atEndAfterBlanks()) {
            if (withRuns) {
                const std::size_t got = stream.readInt16Run(run.data(), max, limit);
                r.runs.push_back(got);
                r.values.insert(r.values.end(), run.begin(), run.begin() + static_cast<std::ptrdiff_t>(got));
                if (got != 0) {
                    r.after.resize(r.values.size() + 1, Place{~std::size_t{0}, 0});
                    r.after.back() = placeOf();
                    continue;
                }
            }
            r.values.push_back(stream.readInt16());
            r.after.push_back(placeOf());
        }
    } catch (const RunEnded& end) {
        r.exitCode = end.exitCode;
    }
    running = false;
    stream.close();
    r.console = console;
    return r;
}

void compareStreams(const std::string& path, std::size_t max, std::int16_t limit)
{
    const Reading exact = readAll(path, false, max, limit);
    std::vector<std::vector<std::size_t>> runs;
    for (const number_run::Path decoder : {number_run::Path::Portable, number_run::Path::Vector}) {
        number_run::choosePath(decoder);
        const Reading batched = readAll(path, true, max, limit);
        expect(batched.values == exact.values, "runs read other numbers than the exact reader");
        expect(batched.exitCode == exact.exitCode, "runs end otherwise than the exact reader");
        expect(batched.console == exact.console, "runs report otherwise than the exact reader");
        for (std::size_t k = 0; k < batched.after.size(); ++k) {
            if (batched.after[k].reads != ~std::size_t{0})
                expect(batched.after[k] == exact.after[k], "a run stops elsewhere than the exact reader");
        }
        runs.push_back(batched.runs);
    }
    number_run::choosePath(number_run::Path::Vector);
    if (number_run::vectorDecoderAvailable())
        expect(runs[0] == runs[1], "the decoders fall back at different tokens");
}

// The file of this process, in memory where there is a /dev/shm.
class DataFile {
public:
    DataFile() = default;
    ~DataFile() { std::remove(path.c_str()); }
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    const std::string path = [] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        return (base / ("number-run-fuzz-" + std::to_string(::getpid()) + ".txt")).string();
    }();
};

const std::string& dataFile()
{
    static const DataFile file;
    return file.path;
}

void writeFile(const std::string& path, std::string_view bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size < 3)
        return 0;
    // Limits near the edges of the plain numbers, and a few in between.
    constexpr std::array<std::int16_t, 8> kLimits = {32767, 0, 1, 9, 99, 999, 4000, 32766};
    const std::int16_t limit = kLimits[bytes[0] % kLimits.size()];
    const std::size_t max = bytes[0] >= 128 ? 1 + bytes[1] % 70 : 1000 + bytes[1];
    blockSizes.clear();
    for (unsigned s = bytes[2], k = 0; k < 8; ++k, s = s * 37 + 11)
        blockSizes.push_back(1 + s % (k % 2 == 0 ? 100 : 5000));
    const std::string_view data(reinterpret_cast<const char*>(bytes + 3), size - 3);

    compareDecoders(data, max, limit);
    writeFile(dataFile(), data);
    compareStreams(dataFile(), max, limit);
    return 0;
}
