#include "number_run.hpp"

#include "plain_token.hpp"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace number_run {
namespace {

constexpr std::size_t kMaxDigits = 5;

}  // namespace

NumberRun decodePortable(const unsigned char* begin, const unsigned char* end, std::int16_t* out,
                         std::size_t max, std::int16_t limit)
{
    // The scan of CheckStream::readInt32, a token after another: the 0 at
    // end is neither digit nor separator, so it stops both and keeps the
    // last token of the block for the exact reader.
    (void)end;
    const auto top = static_cast<std::uint32_t>(limit);
    const unsigned char* stop = begin;
    std::size_t count = 0;
    while (count != max) {
        const PlainToken t = scanPlainToken(stop);
        if (t.stop != kSeparatorClass || t.digits() - 1 >= kMaxDigits || t.value > top)
            break;
        out[count++] = static_cast<std::int16_t>(t.value);
        stop = t.end;
    }
    return {count, stop};
}

#if defined(__x86_64__) || defined(__i386__)

namespace {

// The vector decoder reads the block in windows of 64 bytes, two halves of
// 32, one window after another. For every byte it works out, as if a token
// ended there, the value of the digits that end there (up to five, within
// one run of digits) and whether such a token would be no plain number.
// Two token ends are never next to each other (a separator follows each),
// so each pair of bytes 2k, 2k + 1 holds at most one: the value at the odd
// byte when it is a digit, else the one at the even byte. The decoder keeps
// that one value a pair and, at the pairs where a token really ends, picks
// the values up, packing them together through a shuffle for each eight
// pairs.
constexpr std::size_t kWindow = 64;
// The packing stores eight values at a time, so it may write up to seven
// past the last one it keeps.
constexpr std::size_t kPackingSlack = 8;

// The shuffle for each set of pairs of eight (bit j: pair j ends a token):
// their 16-bit values first, in order, then zeros.
constexpr std::array<std::array<unsigned char, 16>, 256> kPacking = [] {
    std::array<std::array<unsigned char, 16>, 256> table{};
    for (unsigned m = 0; m < 256; ++m) {
        unsigned at = 0;
        for (unsigned j = 0; j < 8; ++j) {
            if ((m >> j & 1) != 0) {
                table[m][at++] = static_cast<unsigned char>(2 * j);
                table[m][at++] = static_cast<unsigned char>(2 * j + 1);
            }
        }
        while (at < 16)
            table[m][at++] = 0x80;
    }
    return table;
}();

struct Half {
    __m256i digits;  // 0xFF where the byte is a digit
    __m256i values;  // the digit's value there, 0 elsewhere
    // The value of each pair of bytes, pairs 0-7 in the low 128 bits and
    // 8-15 in the high.
    __m256i pairs;
    std::uint32_t digitBits;
    std::uint32_t separatorBits;
    std::uint32_t refusedBits;  // bit i: digits ending at byte i are no plain number
};

// What comes before the block: no digits.
[[gnu::target("avx2,bmi,bmi2,popcnt")]] inline Half noHalf()
{
    const __m256i zero = _mm256_setzero_si256();
    return {zero, zero, zero, 0, 0, 0};
}

[[gnu::target("avx2,bmi,bmi2,popcnt")]] inline __m256i separatorMask(__m256i bytes)
{
    // A byte is a separator when the entry for its low four bits is the
    // byte itself: blank under 0, tab, LF and CR under themselves. Bytes
    // from 128 on index a 0, which no such byte equals.
    const __m256i table = _mm256_setr_epi8(32, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 0, 0, 13, 0, 0,  //
                                           32, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 0, 0, 13, 0, 0);
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, bytes), bytes);
}

// The bytes of v moved k places later, the places before filled from the
// end of the 32 bytes before, given as joined = permute(v, previous).
template <int K>
[[gnu::target("avx2,bmi,bmi2,popcnt")]] inline __m256i earlier(__m256i v, __m256i joined)
{
    return _mm256_alignr_epi8(v, joined, 16 - K);
}

// The value of each pair of bytes from the values ending at each byte
// (sixteen-bit lanes, in the order of unpacking the bytes of a 128-bit
// lane, first the low eight, then the high eight): in each 32-bit lane the
// value at the even byte is kept when the odd byte is no digit, the one at
// the odd byte when it is, and the other made 0, so that one sum gives the
// pair's value, sign-extended.
[[gnu::target("avx2,bmi,bmi2,popcnt")]] inline __m256i pairValues(__m256i value, __m256i digits,
                                                                __m256i oddBytes)
{
    const __m256i keep = _mm256_xor_si256(_mm256_shuffle_epi8(digits, oddBytes), _mm256_set1_epi32(0xFFFF));
    return _mm256_madd_epi16(_mm256_and_si256(value, keep), _mm256_set1_epi16(1));
}

// Decodes the 32 bytes at p, which follow those of previous.
[[gnu::target("avx2,bmi,bmi2,popcnt")]] inline Half decodeHalf(const unsigned char* p, const Half& previous,
                                                             __m256i limit)
{
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i offset = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
    Half h = noHalf();
    h.digits = _mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8(9)), offset);
    h.values = _mm256_and_si256(offset, h.digits);
    const __m256i a = h.values;
    const __m256i d = h.digits;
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

    // value = 100 (100 a4 + 10 a3 + a2) + (10 a1 + a0), in 16-bit lanes:
    // bytes 0-7 and 16-23 in low, 8-15 and 24-31 in high.
    const __m256i tens = _mm256_set1_epi16(0x010A);      // bytes 10, 1
    const __m256i hundreds = _mm256_set1_epi16(0x0A64);  // bytes 100, 10
    const __m256i zero = _mm256_setzero_si256();
    // One multiplication, which the compiler would otherwise turn into
    // five shifts and additions.
    __m256i hundred = _mm256_set1_epi16(100);
    asm("" : "+x"(hundred));
    const __m256i lowTail = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a1, a), tens);
    const __m256i highTail = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a1, a), tens);
    const __m256i lowHead = _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(a4, a3), hundreds),
                                             _mm256_unpacklo_epi8(a2, zero));
    const __m256i highHead = _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(a4, a3), hundreds),
                                              _mm256_unpackhi_epi8(a2, zero));
    const __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(lowHead, hundred), lowTail);
    const __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(highHead, hundred), highTail);

    // The odd byte of each pair, repeated over the pair's 32-bit lane.
    const __m256i lowOdd = _mm256_setr_epi8(1, 1, 1, 1, 3, 3, 3, 3, 5, 5, 5, 5, 7, 7, 7, 7,  //
                                            1, 1, 1, 1, 3, 3, 3, 3, 5, 5, 5, 5, 7, 7, 7, 7);
    const __m256i highOdd = _mm256_setr_epi8(9, 9, 9, 9, 11, 11, 11, 11, 13, 13, 13, 13, 15, 15, 15, 15,  //
                                             9, 9, 9, 9, 11, 11, 11, 11, 13, 13, 13, 13, 15, 15, 15, 15);
    // Back in byte order: the sixteen-bit values of 32-bit lanes pack
    // unchanged, those from 32768 on included.
    h.pairs = _mm256_packs_epi32(pairValues(low, d, lowOdd), pairValues(high, d, highOdd));
    // A pair's test covers both its bytes.
    const __m256i fits = _mm256_cmpeq_epi16(_mm256_subs_epu16(h.pairs, limit), zero);

    h.digitBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(d));
    h.separatorBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(separatorMask(bytes)));
    h.refusedBits = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_andnot_si256(tooLarge, fits)));
    return h;
}

// Stores the values of the eight pairs of group whose bits in ends are
// set, at out; returns how many.
[[gnu::target("avx2,bmi,bmi2,popcnt")]] inline std::size_t pack(__m128i group, std::uint32_t ends, unsigned shift,
                                                              std::int16_t* out)
{
    const auto m = (ends >> shift) & 0xFF;
    const __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPacking[m].data()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(group, order));
    return static_cast<std::size_t>(_mm_popcnt_u32(m));
}

// The pairs of the window holding a set bit of ends, bit k for pair k.
[[gnu::target("avx2,bmi,bmi2,popcnt")]] inline std::uint32_t pairEnds(std::uint64_t ends)
{
    return static_cast<std::uint32_t>(_pext_u64(ends, 0x5555555555555555) | _pext_u64(ends, 0xAAAAAAAAAAAAAAAA));
}

[[gnu::target("avx2,bmi,bmi2,popcnt")]] inline std::size_t packWindow(const Half& first, const Half& second,
                                                                    std::uint64_t ends, std::int16_t* out)
{
    const std::uint32_t pairs = pairEnds(ends);
    std::int16_t* p = out;
    p += pack(_mm256_castsi256_si128(first.pairs), pairs, 0, p);
    p += pack(_mm256_extracti128_si256(first.pairs, 1), pairs, 8, p);
    p += pack(_mm256_castsi256_si128(second.pairs), pairs, 16, p);
    p += pack(_mm256_extracti128_si256(second.pairs, 1), pairs, 24, p);
    return static_cast<std::size_t>(p - out);
}

// The value of the digits ending at byte i of the window, 0 to 63, a token
// end.
[[gnu::target("avx2,bmi,bmi2,popcnt")]] inline std::int16_t valueAt(const Half& first, const Half& second,
                                                                  unsigned i)
{
    alignas(32) std::array<std::int16_t, kWindow / 2> values{};
    _mm256_store_si256(reinterpret_cast<__m256i*>(values.data()), first.pairs);
    _mm256_store_si256(reinterpret_cast<__m256i*>(values.data() + 16), second.pairs);
    return values[i / 2];
}

}  // namespace

[[gnu::target("avx2,bmi,bmi2,popcnt")]] NumberRun decodeVector(const unsigned char* begin,
                                                             const unsigned char* end, std::int16_t* out,
                                                             std::size_t max, std::int16_t limit)
{
    const __m256i top = _mm256_set1_epi16(limit);
    const unsigned char* q = begin;
    const unsigned char* stop = begin;
    std::size_t count = 0;
    // The digits of the window before q, none before begin.
    std::uint64_t lastDigits = 0;
    Half second = noHalf();  // the window before's: none before begin
    while (static_cast<std::size_t>(end - q) >= kWindow && count != max) {
        const Half first = decodeHalf(q, second, top);
        second = decodeHalf(q + 32, first, top);
        const std::uint64_t digits = first.digitBits | std::uint64_t{second.digitBits} << 32;
        const std::uint64_t separators = first.separatorBits | std::uint64_t{second.separatorBits} << 32;
        const std::uint64_t refusedBits = first.refusedBits | std::uint64_t{second.refusedBits} << 32;
        // The byte after the window, at most the 0 at end.
        const std::uint64_t separatorAfter = isSeparator(q[kWindow]) ? 1 : 0;

        // Tokens end at a digit before a separator; the first byte that is
        // neither digit nor separator, and the first refused end, cut them
        // off: every later token waits its turn.
        const std::uint64_t other = ~(digits | separators);
        std::uint64_t ends = _bzhi_u64(digits & (separators >> 1 | separatorAfter << 63),
                                       static_cast<unsigned>(_tzcnt_u64(other)));
        const std::uint64_t refused = ends & refusedBits;
        ends = _bzhi_u64(ends, static_cast<unsigned>(_tzcnt_u64(refused)));
        // A window of digits only lies in a token too long for a plain
        // number, and no later token is taken.
        bool last = (other | refused) != 0 || ~digits == 0;
        const std::size_t left = max - count;
        if (left >= kWindow + kPackingSlack) {
            count += packWindow(first, second, ends, out + count);
        } else {
            if (static_cast<std::size_t>(_mm_popcnt_u64(ends)) >= left) {
                ends = _pdep_u64(_bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(left)), ends);
                last = true;
            }
            for (std::uint64_t e = ends; e != 0; e = _blsr_u64(e))
                out[count++] = valueAt(first, second, static_cast<unsigned>(_tzcnt_u64(e)));
        }
        if (ends != 0)
            stop = q + kWindow - static_cast<std::size_t>(__builtin_clzll(ends));
        if (last)
            return {count, stop};
        lastDigits = digits;
        q += kWindow;
    }
    // Where the portable decoder takes over: a separator or the start of a
    // token, at stop or later. The digits at the end of the window before
    // q, if any, are a token still open, with a separator before it: there
    // is no other byte in the window.
    const unsigned char* resume = q - __builtin_clzll(~lastDigits);
    if (resume < stop)
        resume = stop;
    // The last bytes of the block, fewer than a window: one at a time.
    const NumberRun tail = decodePortable(resume, end, out + count, max - count, limit);
    if (tail.count == 0)
        return {count, stop};
    return {count + tail.count, tail.stop};
}

// The processor's word on its features, as cpuid gives it: the same that
// __builtin_cpu_supports reads, without the start-up cost of its library.
[[gnu::target("xsave")]] bool vectorDecoderAvailable()
{
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid_count(1, 0, &eax, &ebx, &ecx, &edx) == 0)
        return false;
    constexpr unsigned kPopcnt = 1u << 23;
    constexpr unsigned kOsSavesState = 1u << 27;
    constexpr unsigned kAvx = 1u << 28;
    if ((ecx & (kPopcnt | kOsSavesState | kAvx)) != (kPopcnt | kOsSavesState | kAvx))
        return false;
    // The system must save the vector registers' upper halves.
    constexpr unsigned long long kVectorState = 0x6;
    if ((static_cast<unsigned long long>(_xgetbv(0)) & kVectorState) != kVectorState)
        return false;
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0)
        return false;
    constexpr unsigned kBmi1 = 1u << 3;
    constexpr unsigned kAvx2 = 1u << 5;
    constexpr unsigned kBmi2 = 1u << 8;
    return (ebx & (kBmi1 | kAvx2 | kBmi2)) == (kBmi1 | kAvx2 | kBmi2);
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
    // Fewer bytes than a window are read one at a time in any case.
    if (static_cast<std::size_t>(end - begin) < 64)
        return number_run::decodePortable(begin, end, out, max, limit);
    return number_run::chosenDecoder(begin, end, out, max, limit);
}
