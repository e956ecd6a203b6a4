// check-input: the input validator of the problem, for a Kattis problem
// package and for DOMjudge.
//
//   check-input [flags] < test.in
//
// Holds the test on standard input to the problem's input format to the
// letter (INPUT_FORMAT.md beside this file): the first line "N M", then M
// lines "u v", then one line of N weights; one blank between numbers, each
// line ended by LF alone, nothing after the last line; every number plain
// decimal (no sign, no leading zero) and in its range: 1 <= N <= 32767,
// 0 <= M <= 1000000, 1 <= u, v <= N with u != v and no edge given twice (in
// either order), every weight 1 to 32767. Exits with 42 when the test
// holds it; 43 otherwise, with the line and column of the first fault on
// standard error; 1 when the validator itself fails (a read error, no
// memory, no standard input), "FAIL: " and the message on standard error.
// Flags, which problemtools may pass, are ignored.
#include "check_stream.hpp"
#include "cp866.hpp"
#include "judge_common.hpp"

#include <cstdint>
#include <vector>

namespace {

constexpr int kValid = 42;
constexpr int kInvalid = 43;
constexpr int kFailed = 1;

constexpr std::uint32_t kMaxVertices = 32767;
constexpr std::uint32_t kMaxEdges = 1000000;
constexpr std::uint32_t kMaxWeight = 32767;

constexpr Message kInputName{u8"стандартный ввод"_cp866, "standard input"};
constexpr Message kLine{u8"строка "_cp866, "line "};
constexpr Message kColumn{u8", столбец "_cp866, ", column "};
constexpr Message kNumberExpected{u8"ожидалось десятичное число без знака"_cp866,
                                  "an unsigned decimal number expected"};
constexpr Message kLeadingZero{u8"число с ведущим нулём"_cp866, "a number with a leading zero"};
constexpr Message kBlankExpected{u8"ожидался один пробел"_cp866, "a single blank expected"};
constexpr Message kLineEndExpected{u8"ожидался конец строки (LF)"_cp866, "a line end (LF) expected"};
constexpr Message kFoundByte{u8", а не байт "_cp866, ", not byte "};
constexpr Message kFoundEnd{u8", а не конец файла"_cp866, ", not the end of the file"};
constexpr Message kExtraData{u8"данные после последней строки"_cp866, "data after the last line"};
constexpr Message kOutside{u8" вне пределов от "_cp866, " is outside "};
constexpr Message kTo{u8" до "_cp866, " to "};
constexpr Message kWeight{u8"вес"_cp866, "weight"};
constexpr Message kLoop{u8"петля: u = v = "_cp866, "a loop: u = v = "};
constexpr Message kRepeatedEdge{u8"ребро повторяет строку "_cp866, "the edge repeats line "};

// Where a byte stands: its line and column, both from 1.
struct Place {
    std::uint32_t line = 1;
    std::uint32_t column = 1;
};

// A number as read: where it starts, its digits, and its value (held at
// kTooLarge when it has more digits than any range needs).
struct Number {
    static constexpr std::uint64_t kTooLarge = 10'000'000'000;
    Place at;
    ShortString digits;
    std::uint64_t value = 0;
};

// Ends the run over the test's first fault, at place.
[[noreturn]] void fault(Place at, std::string_view message)
{
    finish(Verdict::WrongFormat,
           concat(text(kLine), decimal(at.line), text(kColumn), decimal(at.column), ": ", message));
}

// Standard input, a byte at a time, knowing where it stands. Byte 26 is a
// byte like any other here.
class StrictInput {
public:
    StrictInput() { inputFile.openStandardInput(text(kInputName), StreamRole::Input, DataEnd::AtFileEnd); }

    [[nodiscard]] Place place() const { return place_; }

    Number number()
    {
        Number n{place_, {}, 0};
        if (!atDigit())
            faultHere(text(kNumberExpected));
        const bool zero = inputFile.currentChar() == '0';
        take(n);
        if (zero && atDigit())
            fault(n.at, text(kLeadingZero));
        while (atDigit())
            take(n);
        return n;
    }

    // The byte that must follow: a blank or a line end.
    void expect(char separator)
    {
        if (inputFile.atEnd() || inputFile.currentChar() != static_cast<unsigned char>(separator))
            faultHere(text(separator == ' ' ? kBlankExpected : kLineEndExpected));
        step();
    }

    void expectEnd() const
    {
        if (!inputFile.atEnd())
            fault(place_, text(kExtraData));
    }

private:
    [[nodiscard]] bool atDigit() const
    {
        return !inputFile.atEnd() && inputFile.currentChar() >= '0' && inputFile.currentChar() <= '9';
    }

    void take(Number& n)
    {
        const unsigned char c = inputFile.currentChar();
        n.digits.append(static_cast<char>(c));
        n.value = n.value >= Number::kTooLarge ? Number::kTooLarge : n.value * 10 + static_cast<std::uint64_t>(c - '0');
        step();
    }

    void step()
    {
        const unsigned char c = inputFile.takeChar();
        if (c == '\n') {
            ++place_.line;
            place_.column = 1;
        } else {
            ++place_.column;
        }
    }

    // A fault at the current byte, naming what stands there instead.
    [[noreturn]] void faultHere(std::string_view expected) const
    {
        if (inputFile.atEnd())
            fault(place_, concat(expected, text(kFoundEnd)));
        fault(place_, concat(expected, text(kFoundByte), decimal(inputFile.currentChar())));
    }

    Place place_;
};

// The number, refused unless it lies in [low, high].
std::uint32_t inRange(const Number& n, std::string_view name, std::uint32_t low, std::uint32_t high)
{
    if (n.value < low || n.value > high)
        fault(n.at, concat(name, " = ", n.digits, text(kOutside), decimal(low), text(kTo), decimal(high)));
    return static_cast<std::uint32_t>(n.value);
}

// The edges read so far, each as its two ends in order, with the line it
// was given on: an open-addressing table of at least twice as many slots
// as edges.
class EdgeTable {
public:
    explicit EdgeTable(std::uint32_t edges)
    {
        while ((std::uint64_t{1} << bits_) < 2 * std::uint64_t{edges})
            ++bits_;
        slots_.assign(std::size_t{1} << bits_, 0);
    }

    // The line the edge was first given on, or 0 after adding it as given
    // on line.
    std::uint32_t addOrFind(std::uint32_t u, std::uint32_t v, std::uint32_t line)
    {
        const std::uint64_t key = u < v ? u << 15 | v : v << 15 | u;  // never 0: both ends are at least 1
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = (key * 0x9E3779B97F4A7C15u) >> (64 - bits_);; i = (i + 1) & mask) {
            if (slots_[i] == 0) {
                slots_[i] = key << 32 | line;
                return 0;
            }
            if (slots_[i] >> 32 == key)
                return static_cast<std::uint32_t>(slots_[i]);
        }
    }

private:
    unsigned bits_ = 1;
    std::vector<std::uint64_t> slots_;
};

int reportForInputValidator(Outcome& outcome)
{
    switch (outcome.verdict) {
    case Verdict::Ok:
        return kValid;
    case Verdict::CheckFailed:
        writeErrorLine(judgeLine(outcome).view());
        return kFailed;
    default:
        writeErrorLine(Utf8Text().line(outcome.comment).view());
        return kInvalid;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    startFrontEnd(argc, argv, reportForInputValidator, kFailed);
    StrictInput in;

    const std::uint32_t n = inRange(in.number(), "N", 1, kMaxVertices);
    in.expect(' ');
    const std::uint32_t m = inRange(in.number(), "M", 0, kMaxEdges);
    in.expect('\n');

    EdgeTable edges(m);
    for (std::uint32_t i = 0; i < m; ++i) {
        const Place start = in.place();
        const std::uint32_t u = inRange(in.number(), "u", 1, n);
        in.expect(' ');
        const std::uint32_t v = inRange(in.number(), "v", 1, n);
        if (u == v)
            fault(start, concat(text(kLoop), decimal(u)));
        if (const std::uint32_t first = edges.addOrFind(u, v, start.line); first != 0)
            fault(start, concat(text(kRepeatedEdge), decimal(first)));
        in.expect('\n');
    }

    for (std::uint32_t i = 1; i <= n; ++i) {
        (void)inRange(in.number(), text(kWeight), 1, kMaxWeight);
        in.expect(i == n ? '\n' : ' ');
    }
    in.expectEnd();
    finish(Verdict::Ok, "");
}
