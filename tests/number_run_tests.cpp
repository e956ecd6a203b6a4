// Runs of plain numbers: both decoders on a table of token shapes at every
// alignment, and CheckStream's runs against its exact reader on random
// files that cross the 64 KiB blocks.
#include "check_stream.hpp"
#include "number_run.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using number_run::Path;

std::vector<Path> decoders()
{
    std::vector<Path> paths{Path::Portable};
    if (number_run::vectorDecoderAvailable())
        paths.push_back(Path::Vector);
    return paths;
}

NumberRun decodeWith(Path path, const unsigned char* begin, const unsigned char* end, std::int16_t* out,
                     std::size_t max, std::int16_t limit)
{
    return path == Path::Vector ? number_run::decodeVector(begin, end, out, max, limit)
                                : number_run::decodePortable(begin, end, out, max, limit);
}

struct RunCase {
    std::string bytes;  // one block, a 0 after it
    std::int16_t limit;
    std::size_t max;
    std::vector<std::int16_t> values;
    std::size_t stop;  // just past the last digit taken
};

constexpr std::int16_t kAll = 32767;
constexpr std::size_t kMany = 1000;

const std::vector<RunCase> kRunCases = {
    {"1 2 3 ", kAll, kMany, {1, 2, 3}, 5},
    {"1 2 3", kAll, kMany, {1, 2}, 3},  // the last token may go on in the next block
    {"  \t\r\n42\n", kAll, kMany, {42}, 7},
    {"", kAll, kMany, {}, 0},
    {"   ", kAll, kMany, {}, 0},
    {"0 00000 00001 000001 7 ", kAll, kMany, {0, 0, 1}, 13},  // six digits are not plain
    {"32767 32768 1 ", kAll, kMany, {32767}, 5},
    {"39999 ", kAll, kMany, {}, 0},
    {"40000 ", kAll, kMany, {}, 0},
    {"70000 ", kAll, kMany, {}, 0},  // would wrap to 4464 in 16 bits
    {"99999 ", kAll, kMany, {}, 0},
    {"5 -1 ", kAll, kMany, {5}, 1},
    {"5 +1 ", kAll, kMany, {5}, 1},
    {"5 $1 ", kAll, kMany, {5}, 1},
    {"5 1x ", kAll, kMany, {5}, 1},
    {"5 x1 ", kAll, kMany, {5}, 1},
    {"5 12\x1a ", kAll, kMany, {5}, 1},
    {std::string("5 1\0 2 ", 7), kAll, kMany, {5}, 1},
    {"5 1\xe9 ", kAll, kMany, {5}, 1},
    {"12 \xff", kAll, kMany, {12}, 2},
    {"7 123456 8 ", kAll, kMany, {7}, 1},
    {"10 11 ", 10, kMany, {10}, 2},
    {"0 1 ", 0, kMany, {0}, 1},
    {"999 1000 ", 999, kMany, {999}, 3},
    {"1 2 3 ", kAll, 2, {1, 2}, 3},
    {"1 2 3 ", kAll, 0, {}, 0},
    {std::string(200, ' ') + "5 ", kAll, kMany, {5}, 201},
    {std::string(63, ' ') + "12345 6 ", kAll, kMany, {12345, 6}, 70},
    {std::string(70, '1') + " 2 ", kAll, kMany, {}, 0},
    {std::string(61, ' ') + "123" + std::string(60, '4') + " ", kAll, kMany, {}, 0},
    {"1\t2\n3\r4 5 ", kAll, kMany, {1, 2, 3, 4, 5}, 9},
};

TEST(NumberRun, TableOfTokenShapesAtEveryAlignment)
{
    constexpr std::size_t kSlack = 96;
    for (const RunCase& c : kRunCases) {
        for (const Path path : decoders()) {
            for (std::size_t offset = 0; offset < 64; ++offset) {
                std::vector<unsigned char> buffer(64 + c.bytes.size() + kSlack, '7');
                auto* const begin = reinterpret_cast<unsigned char*>(
                    (reinterpret_cast<std::uintptr_t>(buffer.data()) + 63) & ~std::uintptr_t{63}) + offset;
                std::memcpy(begin, c.bytes.data(), c.bytes.size());
                begin[c.bytes.size()] = 0;
                std::vector<std::int16_t> out(c.max + kSlack, -1);
                const NumberRun run =
                    decodeWith(path, begin, begin + c.bytes.size(), out.data(), c.max, c.limit);
                SCOPED_TRACE("\"" + c.bytes + "\" limit " + std::to_string(c.limit) + " max " +
                             std::to_string(c.max) + (path == Path::Vector ? " vector" : " portable") +
                             " offset " + std::to_string(offset));
                ASSERT_EQ(std::vector<std::int16_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(run.count)),
                          c.values);
                ASSERT_EQ(static_cast<std::size_t>(run.stop - begin), c.stop);
            }
        }
    }
}

// Random text of integer tokens that readInt16 takes without complaint:
// mostly plain numbers, some with signs, "$", leading zeros or past the
// plain length, and runs of separators of every kind and length.
std::string randomNumbers(std::mt19937& random, std::size_t bytes)
{
    std::string text;
    const auto pick = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    while (text.size() < bytes) {
        switch (pick(12)) {
        case 0:
            text += '+';
            text += std::to_string(pick(32768));
            break;
        case 1:
            text += '-';
            text += std::to_string(pick(32769));
            break;
        case 2: {
            char hex[8];
            std::snprintf(hex, sizeof hex, "$%X", pick(32768));
            text += hex;
            break;
        }
        case 3:
            text.append(1 + pick(20), '0');
            text += std::to_string(pick(32768));
            break;
        default:
            text += std::to_string(pick(pick(2) == 0 ? 1000 : 32768));
        }
        const unsigned blanks = pick(8) == 0 ? 1 + pick(70) : 1;
        for (unsigned k = 0; k < blanks; ++k)
            text += " \t\r\n"[pick(4)];
    }
    return text;
}

class TempFile {
public:
    explicit TempFile(const std::string& text)
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
        EXPECT_EQ(std::fclose(f), 0);
    }
    ~TempFile() { std::filesystem::remove(path); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string path = (std::filesystem::temp_directory_path() /
                              ("number-run-test-" + std::to_string(::getpid()) + ".txt"))
                                 .string();
};

struct Reading {
    std::vector<std::int16_t> values;
    // After k values: how many characters of the block were left (both
    // readings fetch the same blocks); nullopt where a run passed over k.
    std::vector<std::optional<std::size_t>> left;
};

CheckStream stream;

// Reads the whole file: by readInt16 alone, or by runs (each of up to max
// numbers, limit as given) with readInt16 for every token a run leaves.
Reading readAll(const std::string& path, std::optional<Path> runs, std::mt19937& random, std::int16_t limit)
{
    Reading r;
    stream.open(path.c_str(), "data", StreamRole::Answer);
    r.left.push_back(stream.bufferedLeft());
    std::vector<std::int16_t> out(6000);
    while (!stream.atEndAfterBlanks()) {
        if (runs) {
            number_run::choosePath(*runs);
            const std::size_t max = random() % 4 == 0 ? 1 + random() % 5 : 1 + random() % 5000;
            const std::size_t got = stream.readInt16Run(out.data(), max, limit);
            if (got != 0) {
                r.values.insert(r.values.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(got));
                r.left.resize(r.values.size());
                r.left.push_back(stream.bufferedLeft());
                continue;
            }
        }
        r.values.push_back(stream.readInt16());
        r.left.push_back(stream.bufferedLeft());
    }
    stream.close();
    number_run::choosePath(Path::Vector);
    return r;
}

TEST(NumberRun, StreamRunsReadAsTheExactReaderAcrossBlocks)
{
    std::mt19937 random(20240601);
    for (int file = 0; file < 12; ++file) {
        const TempFile data(randomNumbers(random, 150'000 + random() % 100'000));
        std::mt19937 unused(0);
        const Reading exact = readAll(data.path, std::nullopt, unused, 0);
        for (const std::int16_t limit : {std::int16_t{32767}, std::int16_t{1000}, std::int16_t{0}}) {
            for (const Path path : decoders()) {
                SCOPED_TRACE("file " + std::to_string(file) + " limit " + std::to_string(limit) +
                             (path == Path::Vector ? " vector" : " portable"));
                const Reading batched = readAll(data.path, path, random, limit);
                ASSERT_EQ(batched.values, exact.values);
                ASSERT_EQ(batched.left.size(), exact.left.size());
                for (std::size_t k = 0; k < batched.left.size(); ++k) {
                    if (batched.left[k]) {
                        ASSERT_EQ(batched.left[k], exact.left[k]) << "after " << k << " values";
                    }
                }
            }
        }
    }
}

TEST(NumberRun, DecodersAgreeOnRandomBytesAtRandomCuts)
{
    // Bytes that are mostly digits and separators, with the odd other byte,
    // cut at random places as a block's end would cut them.
    std::mt19937 random(7);
    const std::string alphabet = "0123456789012345678901234567890123456789      \t\r\n+-$x\x1a";
    std::vector<std::int16_t> a(400);
    std::vector<std::int16_t> b(400);
    for (int round = 0; round < 20000; ++round) {
        const std::size_t length = random() % 300;
        std::vector<unsigned char> buffer(length + 200, '5');
        const std::size_t offset = random() % 64;
        for (std::size_t i = 0; i < length; ++i)
            buffer[offset + i] = static_cast<unsigned char>(alphabet[random() % alphabet.size()]);
        buffer[offset + length] = 0;
        const unsigned char* begin = buffer.data() + offset;
        const std::size_t max = random() % 3 == 0 ? random() % 80 : 300;
        const auto limit = static_cast<std::int16_t>(random() % 2 == 0 ? 32767 : random() % 32768);
        const NumberRun portable = number_run::decodePortable(begin, begin + length, a.data(), max, limit);
        if (!number_run::vectorDecoderAvailable())
            continue;
        const NumberRun vector = number_run::decodeVector(begin, begin + length, b.data(), max, limit);
        ASSERT_EQ(portable.count, vector.count) << "round " << round;
        ASSERT_EQ(portable.stop, vector.stop) << "round " << round;
        ASSERT_TRUE(std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(portable.count), b.begin()))
            << "round " << round;
    }
}

}  // namespace
