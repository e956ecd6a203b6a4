// Runs of plain numbers: the common case of the checker's integer lists,
// decoded a block of bytes at a time.
//
// A plain number is a token of one to five decimal digits whose value is at
// most a limit, ended by a separator (tab, LF, CR or blank). Any run of
// separators may come before it. From the front of a buffered block,
// decodeNumberRun takes plain numbers until it meets the first token that
// is not one, or the block's end, or has taken max of them; it never
// reports anything. The stream's exact reader then takes that one token,
// and alone decides what it is. Taken this way, every plain number reads
// exactly as CheckStream::readInt16 reads it: the same value, and the same
// place after it.
//
// Two decoders do the same work: a portable one, and one on AVX2 and BMI2
// for the processors that have them, chosen when the program starts.
#pragma once

#include <cstddef>
#include <cstdint>

struct NumberRun {
    std::size_t count = 0;
    // Just past the last digit of the last number taken: begin when none.
    const unsigned char* stop = nullptr;
};

namespace number_run {

// The common signature. [begin, end) are buffered bytes with a 0 at end;
// begin is at a separator or at the start of a token. limit lies in 0 to
// 32767; max may be 0. No byte outside [begin, end] is read.
using Decoder = NumberRun (*)(const unsigned char* begin, const unsigned char* end, std::int16_t* out,
                              std::size_t max, std::int16_t limit);

NumberRun decodePortable(const unsigned char* begin, const unsigned char* end, std::int16_t* out,
                         std::size_t max, std::int16_t limit);
// Only where vectorDecoderAvailable() holds.
NumberRun decodeVector(const unsigned char* begin, const unsigned char* end, std::int16_t* out,
                       std::size_t max, std::int16_t limit);

// Whether this processor runs decodeVector: AVX2, BMI1, BMI2 and POPCNT.
bool vectorDecoderAvailable();

enum class Path : unsigned char { Portable, Vector };
// The decoder decodeNumberRun uses: Vector where the processor has it,
// unless a program chose Portable. Choosing Vector without it has no effect.
void choosePath(Path path);
Path chosenPath();

}  // namespace number_run

NumberRun decodeNumberRun(const unsigned char* begin, const unsigned char* end, std::int16_t* out,
                          std::size_t max, std::int16_t limit);
