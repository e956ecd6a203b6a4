// The diagnosis of a rejected answer, for the jury: what exactly is wrong
// with it and where.
//
// It is made only after the check has given its verdict, from the instance
// and the contestant's list the check holds and from a second reading of
// the output file for the places of its tokens, so the check pays nothing
// for it on the way to its verdict. Making it never changes the verdict: a
// second reading that fails or memory that runs out only leaves it
// shorter.
#pragma once

#include "placed_tokens.hpp"
#include "short_string.hpp"
#include "verdict.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// A vertex of the contestant's list, its position in the list (from 1) and
// its place in the output, where the output could be read again.
struct ListedVertex {
    std::int16_t vertex = 0;
    std::uint64_t position = 0;
    std::optional<FilePlace> place;
};

struct Edge {
    std::int16_t from = 0;
    std::int16_t to = 0;
};

// The token the check refused: the claimed cost (token 0) or the vertex at
// that position of the list, or the end of the output where the claimed
// cost should stand.
struct FormatFault {
    std::uint64_t token = 0;
    bool atEnd = false;
    FilePlace place;
};

inline constexpr std::size_t kFewEdges = 5;

struct Diagnosis {
    // A place was wanted, but the output could not be read again (a pipe)
    // or that reading failed.
    bool placesUnknown = false;
    std::optional<FormatFault> format;

    // The rest is known only when the whole output was read.
    bool answerRead = false;
    std::int32_t claimedCost = 0;
    std::int32_t juryCost = 0;
    // What the listed vertices weigh by the check's rule: a vertex listed
    // twice counts twice, one above N weighs 0, one below 1 is left out.
    std::int64_t listWeight = 0;
    std::optional<ListedVertex> badVertex;  // the first vertex below 1
    // The edges with neither end in the list, each counted once, and the
    // first of them in the order the check meets them. The count is
    // unknown (nullopt) when there was no memory to tell them apart.
    std::optional<std::uint64_t> uncoveredCount;
    std::array<Edge, kFewEdges> firstUncovered{};
    std::size_t firstUncoveredCount = 0;
    // The first vertex that comes after a larger one, and that one.
    std::optional<ListedVertex> unordered;
    std::optional<ListedVertex> unorderedAfter;

    // Nothing to say: an accepted answer or a failed check.
    [[nodiscard]] bool empty() const { return !placesUnknown && !format && !answerRead; }

    // Every edge covered, no vertex below 1, and the weight as claimed.
    [[nodiscard]] bool rightCover() const
    {
        return !badVertex && firstUncoveredCount == 0 && listWeight == claimedCost;
    }
};

// The output to read again: the named file, or standard input when path is
// nullptr.
struct OutputSource {
    const char* path = nullptr;
};

// The diagnosis of a wrong output format: the refused token and its place.
Diagnosis diagnoseFormat(OutputSource output);
// The diagnosis of an output read to its end (a wrong answer, a partial
// one, or a cover better than the jury's): every fault of the list.
Diagnosis diagnoseAnswer(OutputSource output);
// What the front ends show the jury after a verdict: the diagnosis of a
// wrong answer, a wrong format or a partial answer; nothing after an
// accepted answer or a failed check, whose message says it all.
Diagnosis diagnoseRejection(Verdict verdict, OutputSource output);

// The faults as lines of text in the language of the run (code page 866),
// in the order the check meets them. Brief: the first uncovered edge and
// their count; Full: the first few uncovered edges too.
enum class Detail : unsigned char { Brief, Full };

class DiagnosisLines {
public:
    static constexpr std::size_t kCapacity = 8;

    void add(const ShortString& line)
    {
        if (count_ < kCapacity)
            lines_[count_++] = line;
    }
    [[nodiscard]] const ShortString* begin() const { return lines_.data(); }
    [[nodiscard]] const ShortString* end() const { return lines_.data() + count_; }
    [[nodiscard]] bool empty() const { return count_ == 0; }

private:
    std::array<ShortString, kCapacity> lines_{};
    std::size_t count_ = 0;
};

DiagnosisLines faultLines(const Diagnosis& diagnosis, Detail detail);

// Where the fault behind the verdict stands, for a comment with room for
// little: the place of a refused or misplaced token, or the first
// uncovered edge; empty when the verdict's fault has no place (a wrong
// cost or weight). Never shows the jury's optimum.
ShortString faultLocation(const Diagnosis& diagnosis);
