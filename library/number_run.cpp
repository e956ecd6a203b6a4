#include "number_run.hpp"

#include "check_stream.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace number_run {
namespace {

constexpr std::size_t kMaxDigits = 5;

}  // namespace

NumberRun decodePortable(const unsigned char* begin, const unsigned char* end, std::int16_t* out,
                         std::size_t max, std::int16_t limit)
{
    // The loops of CheckStream::readInt32, a token after another: the 0 at
    // end is neither digit nor separator, so it stops both and keeps the
    // last token of the block for the exact reader.
    (void)end;
    const auto top = static_cast<std::uint32_t>(limit);
    const unsigned char* stop = begin;
    std::size_t count = 0;
    while (count != max) {
        const unsigned char* token = stop;
        while (isSeparator(*token))
            ++token;
        const unsigned char* p = token;
        std::uint32_t value = 0;
        unsigned char kind = 0;
        for (; (kind = kCharClass[*p]) < 10; ++p)
            value = value * 10 + kind;
        if (kind != kSeparatorClass || static_cast<std::size_t>(p - token) - 1 >= kMaxDigits || value > top)
            break;
        out[count++] = static_cast<std::int16_t>(value);
        stop = p;
    }
    return {count, stop};
}

#if defined(__x86_64__) || defined(__i386__)

namespace {

// The vector decoder looks at 64 bytes at once, two halves of 32. For every
// byte it works out, as if a token ended there, the value of the digits
// that end there (up to five, within one run of digits), and whether that
// token would be no plain number; at the bytes where a token really ends
// it then only picks the values up.
constexpr std::size_t kWindow = 64;

struct Half {
    __m256i digits;  // 0xFF where the byte is a digit
    __m256i values;  // the digit's value there, 0 elsewhere
};

[[gnu::target("avx2,bmi,bmi2,popcnt")]] inline __m256i separatorMask(__m256i bytes)
{
    // A byte is a separator when the entry for its low four bits is the
    // byte itself: blank under 0, tab, LF and CR under themselves. Bytes
    // from 128 on index a 0, which no such byte equals.
    const __m256i table = _mm256_setr_epi8(32, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 0, 0, 13, 0, 0,  //
                                           32, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 0, 0, 13, 0, 0);
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, bytes), bytes);
}

[[gnu::target("avx2,bmi,bmi2,popcnt")]] inline Half classify(__m256i bytes)
{
    const __m256i offset = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
    const __m256i digits = _mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8(9)), offset);
    return {digits, _mm256_and_si256(offset, digits)};
}

// The bytes of v moved k places later, the places before filled from the
// end of the 32 bytes before, given as joined = permute(v, previous).
template <int K>
[[gnu::target("avx2,bmi,bmi2,popcnt")]] inline __m256i earlier(__m256i v, __m256i joined)
{
    return _mm256_alignr_epi8(v, joined, 16 - K);
}

struct HalfResult {
    std::uint32_t digits;     // bit i: byte i is a digit
    std::uint32_t separators; // bit i: byte i is a separator
    std::uint32_t refused;    // bit i: digits ending at byte i are no plain number
};

// Decodes one half whose 32 bytes follow those of previous; writes the
// value of the digits ending at each of its bytes to values[0..31].
[[gnu::target("avx2,bmi,bmi2,popcnt")]] inline HalfResult decodeHalf(__m256i bytes, const Half& previous, __m256i limit,
                                                     std::int16_t* values, Half& current)
{
    current = classify(bytes);
    const __m256i a = current.values;
    const __m256i d = current.digits;
    const __m256i joinedA = _mm256_permute2x128_si256(a, previous.values, 0x03);
    const __m256i joinedD = _mm256_permute2x128_si256(d, previous.digits, 0x03);

    // Digit k places back counts only when the k - 1 bytes between are
    // digits too; the one place back counts whenever it is a digit.
    const __m256i d1 = earlier<1>(d, joinedD);
    const __m256i d12 = _mm256_and_si256(d1, earlier<2>(d, joinedD));
    const __m256i d123 = _mm256_and_si256(d12, earlier<3>(d, joinedD));
    const __m256i a1 = earlier<1>(a, joinedA);
    const __m256i a2 = _mm256_and_si256(earlier<2>(a, joinedA), d1);
    const __m256i a3 = _mm256_and_si256(earlier<3>(a, joinedA), d12);
    const __m256i a4 = _mm256_and_si256(earlier<4>(a, joinedA), d123);
    // Six digits in a row, or a fifth digit from 4 up (40000 and more), are
    // too much for a plain number whatever the limit.
    const __m256i sixDigits =
        _mm256_and_si256(_mm256_and_si256(d123, earlier<4>(d, joinedD)), earlier<5>(d, joinedD));
    const __m256i tooLarge = _mm256_or_si256(sixDigits, _mm256_cmpgt_epi8(a4, _mm256_set1_epi8(3)));

    // value = 100 (100 a4 + 10 a3 + a2) + (10 a1 + a0), in 16-bit lanes;
    // the unpacking puts bytes 0-7 and 16-23 in low, 8-15 and 24-31 in high.
    const __m256i tens = _mm256_set1_epi16(0x010A);        // bytes 10, 1
    const __m256i hundreds = _mm256_set1_epi16(0x0A64);    // bytes 100, 10
    const __m256i zero = _mm256_setzero_si256();
    const __m256i hundred = _mm256_set1_epi16(100);
    const __m256i lowTail = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a1, a), tens);
    const __m256i highTail = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a1, a), tens);
    const __m256i lowHead = _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(a4, a3), hundreds),
                                             _mm256_unpacklo_epi8(a2, zero));
    const __m256i highHead = _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(a4, a3), hundreds),
                                              _mm256_unpackhi_epi8(a2, zero));
    const __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(lowHead, hundred), lowTail);
    const __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(highHead, hundred), highTail);
    const __m256i lowFits = _mm256_cmpeq_epi16(_mm256_subs_epu16(low, limit), zero);
    const __m256i highFits = _mm256_cmpeq_epi16(_mm256_subs_epu16(high, limit), zero);
    const __m256i fits = _mm256_packs_epi16(lowFits, highFits);  // back in byte order

    auto* out = reinterpret_cast<__m128i*>(values);
    _mm_storeu_si128(out, _mm256_castsi256_si128(low));
    _mm_storeu_si128(out + 1, _mm256_castsi256_si128(high));
    _mm_storeu_si128(out + 2, _mm256_extracti128_si256(low, 1));
    _mm_storeu_si128(out + 3, _mm256_extracti128_si256(high, 1));

    return {static_cast<std::uint32_t>(_mm256_movemask_epi8(d)),
            static_cast<std::uint32_t>(_mm256_movemask_epi8(separatorMask(bytes))),
            static_cast<std::uint32_t>(_mm256_movemask_epi8(tooLarge)) |
                ~static_cast<std::uint32_t>(_mm256_movemask_epi8(fits))};
}

struct WindowMasks {
    std::uint64_t digits;
    std::uint64_t separators;
    std::uint64_t refused;
};

[[gnu::target("avx2,bmi,bmi2,popcnt")]] inline WindowMasks decodeWindow(const unsigned char* q, __m256i limit,
                                                        std::int16_t* values)
{
    const Half none{_mm256_setzero_si256(), _mm256_setzero_si256()};
    Half first{};
    Half second{};
    const HalfResult low = decodeHalf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)), none, limit,
                                      values, first);
    const HalfResult high = decodeHalf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32)), first,
                                       limit, values + 32, second);
    const auto join = [](std::uint32_t lo, std::uint32_t hi) { return lo | std::uint64_t{hi} << 32; };
    return {join(low.digits, high.digits), join(low.separators, high.separators),
            join(low.refused, high.refused)};
}

}  // namespace

[[gnu::target("avx2,bmi,bmi2,popcnt")]] NumberRun decodeVector(const unsigned char* begin, const unsigned char* end,
                                               std::int16_t* out, std::size_t max, std::int16_t limit)
{
    const __m256i top = _mm256_set1_epi16(limit);
    alignas(16) std::int16_t values[kWindow];
    const unsigned char* q = begin;  // a separator or a token's start
    const unsigned char* stop = begin;
    std::size_t count = 0;
    while (static_cast<std::size_t>(end - q) >= kWindow && count != max) {
        const WindowMasks m = decodeWindow(q, top, values);
        // Tokens wholly in the window end at a digit before a separator;
        // the first byte that is neither digit nor separator, and the first
        // refused end, cut them off: every later token waits its turn.
        const std::uint64_t other = ~(m.digits | m.separators);
        std::uint64_t ends = _bzhi_u64(m.digits & (m.separators >> 1), static_cast<unsigned>(_tzcnt_u64(other)));
        const std::uint64_t refused = ends & m.refused;
        ends = _bzhi_u64(ends, static_cast<unsigned>(_tzcnt_u64(refused)));
        bool last = other != 0 || refused != 0;
        const std::size_t left = max - count;
        if (static_cast<std::size_t>(_mm_popcnt_u64(ends)) >= left) {
            ends = _pdep_u64(_bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(left)), ends);
            last = true;
        }
        if (ends == 0) {
            // Only separators, or one token not yet ended: go on from it.
            const auto token = static_cast<unsigned>(_tzcnt_u64(~m.separators));
            if (last || token == 0)  // a refused token, or 64 digits and more
                return {count, stop};
            q += token;
            continue;
        }
        q += 64 - __builtin_clzll(ends);
        stop = q;
        do {
            out[count++] = values[_tzcnt_u64(ends)];
            ends = _blsr_u64(ends);
        } while (ends != 0);
        if (last)
            return {count, stop};
    }
    // The last bytes of the block, fewer than a window: one at a time.
    const NumberRun tail = decodePortable(q, end, out + count, max - count, limit);
    if (tail.count == 0)
        return {count, stop};
    return {count + tail.count, tail.stop};
}

bool vectorDecoderAvailable()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
           __builtin_cpu_supports("popcnt");
}

#else

NumberRun decodeVector(const unsigned char* begin, const unsigned char* end, std::int16_t* out,
                       std::size_t max, std::int16_t limit)
{
    return decodePortable(begin, end, out, max, limit);
}

bool vectorDecoderAvailable() { return false; }

#endif

namespace {

Decoder decoderFor(Path path)
{
    return path == Path::Vector && vectorDecoderAvailable() ? decodeVector : decodePortable;
}

Decoder chosenDecoder = decoderFor(Path::Vector);

}  // namespace

void choosePath(Path path) { chosenDecoder = decoderFor(path); }

Path chosenPath() { return chosenDecoder == decodeVector ? Path::Vector : Path::Portable; }

}  // namespace number_run

NumberRun decodeNumberRun(const unsigned char* begin, const unsigned char* end, std::int16_t* out,
                          std::size_t max, std::int16_t limit)
{
    return number_run::chosenDecoder(begin, end, out, max, limit);
}
