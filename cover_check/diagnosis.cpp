#include "diagnosis.hpp"

#include "cp866.hpp"
#include "integer_syntax.hpp"
#include "jury_data.hpp"
#include "output_check.hpp"
#include "placed_tokens.hpp"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr Message kLine{u8"строка "_cp866, "line "};
constexpr Message kColumn{u8", столбец "_cp866, ", column "};
constexpr Message kByte{u8", байт "_cp866, ", byte "};
constexpr Message kCostExpected{u8": ожидалась заявленная стоимость, целое число от -2147483648 до 2147483647"_cp866,
                                ": the claimed cost expected, an integer from -2147483648 to 2147483647"};
constexpr Message kEndCostExpected{
    u8": вывод кончается; ожидалась заявленная стоимость, целое число от -2147483648 до 2147483647"_cp866,
    ": the output ends; the claimed cost expected, an integer from -2147483648 to 2147483647"};
constexpr Message kVertexExpected{u8": ожидалась вершина на месте "_cp866, ": a vertex expected at position "};
constexpr Message kVertexExpectedTail{u8" списка, целое число от -32768 до 32767"_cp866,
                                      " of the list, an integer from -32768 to 32767"};
constexpr Message kNoPlaces{u8"мест нет: вывод нельзя прочитать снова"_cp866,
                            "no places: the output cannot be read again"};
constexpr Message kRightCoverOf{u8"верное покрытие стоимости "_cp866, "a right cover of cost "};
constexpr Message kButOptimum{u8", но оптимум жюри "_cp866, ", but the jury's optimum is "};
constexpr Message kClaimedCost{u8"заявленная стоимость "_cp866, "the claimed cost "};
constexpr Message kIsNotOptimum{u8" не равна оптимуму жюри "_cp866, " is not the jury's optimum "};
constexpr Message kVertex{u8"вершина "_cp866, "vertex "};
constexpr Message kAtPosition{u8" на месте "_cp866, " at position "};
constexpr Message kOfTheListBelow1{u8" списка меньше 1"_cp866, " of the list is below 1"};
constexpr Message kOfTheListAfter{u8" списка стоит после "_cp866, " of the list comes after "};
constexpr Message kEdge{u8"ребро "_cp866, "edge "};
constexpr Message kNotCovered{u8" не покрыто"_cp866, " is not covered"};
constexpr Message kUncoveredInAll{u8"; всего непокрытых рёбер: "_cp866, "; uncovered edges in all: "};
constexpr Message kFirstUncovered{u8"первые непокрытые рёбра: "_cp866, "the first uncovered edges: "};
constexpr Message kListWeighs{u8"вес перечисленных вершин "_cp866, "the listed vertices weigh "};
constexpr Message kClaimIs{u8", заявленная стоимость "_cp866, ", the claimed cost is "};

constexpr std::size_t kMaxToken = ShortString::kCapacity;

// Runs scan(tokens) over the output read again from its start. Returns
// whether places were wanted but not all could be read: a missing output
// file has none to show, and its comment names it.
template <typename Scan>
bool placesUnknown(OutputSource output, Scan scan)
{
    PlacedTokens tokens(output.path);
    if (tokens.opened() == PlacedTokens::Opened::Missing)
        return false;
    if (tokens.opened() == PlacedTokens::Opened::Yes)
        scan(tokens);
    return tokens.failed();
}

// Whether the check refuses token number index (0: the claimed cost).
bool refused(std::uint64_t index, const ShortString& token, std::uint64_t length)
{
    if (length > kMaxToken)
        return true;
    const std::optional<std::int32_t> value = parseInteger(token);
    if (!value)
        return true;
    return index != 0 &&
           (*value < std::numeric_limits<std::int16_t>::min() || *value > std::numeric_limits<std::int16_t>::max());
}

// Runs make() with no out-of-memory handler, so that no memory shortens
// the diagnosis instead of ending the run: the verdict is already given.
template <typename Make>
Diagnosis withoutOutOfMemoryHandler(Make make)
{
    const std::new_handler previous = std::set_new_handler(nullptr);
    Diagnosis d;
    try {
        d = make();
    } catch (const std::bad_alloc&) {
        d = {};
    }
    std::set_new_handler(previous);
    return d;
}

// The edges with neither end in the cover, as the check meets them: the
// neighbour lists of vertices 1 to N, then the edges of the input file.
template <typename F>
void forEachUncoveredEdge(const std::array<bool, kTableSize>& cover, F f)
{
    const auto out = [&cover](std::int16_t v) { return !cover[static_cast<std::uint16_t>(v)]; };
    for (std::int32_t i = 1; i <= vertexCount; ++i) {
        if (cover[static_cast<std::size_t>(i)])
            continue;
        const auto u = static_cast<std::int16_t>(i);
        forEachNeighbour(i, [&](std::int16_t v) {
            if (out(v))
                f(u, v);
            return true;
        });
    }
    forEachInputEdge([&](std::int16_t u, std::int16_t v) {
        if (out(u) && out(v))
            f(u, v);
    });
}

// The ends of an edge, the smaller first.
std::pair<std::uint16_t, std::uint16_t> ends(std::int16_t u, std::int16_t v)
{
    const auto a = static_cast<std::uint16_t>(u);
    const auto b = static_cast<std::uint16_t>(v);
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

void findUncoveredEdges(Diagnosis& d, const std::array<bool, kTableSize>& cover)
{
    // How many listings of uncovered edges start at each smaller end, and
    // the first few edges.
    std::vector<std::uint32_t> start(kTableSize + 1, 0);
    forEachUncoveredEdge(cover, [&](std::int16_t u, std::int16_t v) {
        ++start[ends(u, v).first + 1u];
        const auto first = d.firstUncovered.begin();
        const auto last = first + static_cast<std::ptrdiff_t>(d.firstUncoveredCount);
        const bool seen =
            std::any_of(first, last, [u, v](const Edge& e) { return ends(e.from, e.to) == ends(u, v); });
        if (!seen && d.firstUncoveredCount < kFewEdges)
            d.firstUncovered[d.firstUncoveredCount++] = {u, v};
    });
    // An edge may be listed from both ends, or twice: each counts once.
    // The larger ends, grouped by the smaller (two bytes a listing), tell
    // them apart; not memory enough for them leaves the count unknown.
    for (std::size_t a = 1; a <= kTableSize; ++a)
        start[a] += start[a - 1];
    std::vector<std::uint16_t> larger;
    try {
        larger.resize(start[kTableSize]);
    } catch (const std::bad_alloc&) {
        return;
    }
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    forEachUncoveredEdge(cover, [&](std::int16_t u, std::int16_t v) {
        const auto [a, b] = ends(u, v);
        larger[next[a]++] = b;
    });
    std::vector<std::uint16_t> seenWith(kTableSize, 0);  // the smaller end b was last seen with
    std::uint64_t count = 0;
    for (std::size_t a = 1; a < kTableSize; ++a) {
        for (std::uint32_t k = start[a]; k != start[a + 1]; ++k) {
            const std::uint16_t b = larger[k];
            if (seenWith[b] != a) {
                seenWith[b] = static_cast<std::uint16_t>(a);
                ++count;
            }
        }
    }
    d.uncoveredCount = count;
}

// The list's own faults, in one pass: its weight, the first vertex below 1
// and the first pair out of order; and the cover it makes.
void examineList(Diagnosis& d, std::array<bool, kTableSize>& cover)
{
    std::int16_t previous = std::numeric_limits<std::int16_t>::min();
    std::uint64_t position = 0;
    chosen.forEach([&](std::int16_t v) {
        ++position;
        if (previous > v && !d.unordered) {
            d.unordered = ListedVertex{v, position, std::nullopt};
            d.unorderedAfter = ListedVertex{previous, position - 1, std::nullopt};
        }
        previous = v;
        if (v < 1) {
            if (!d.badVertex)
                d.badVertex = ListedVertex{v, position, std::nullopt};
            return;
        }
        cover[static_cast<std::size_t>(v)] = true;
        d.listWeight += weight[static_cast<std::size_t>(v)];
    });
}

// The places of the listed vertices the diagnosis names.
void placeListedVertices(Diagnosis& d, OutputSource output)
{
    std::optional<ListedVertex>* const wanted[] = {&d.badVertex, &d.unordered, &d.unorderedAfter};
    std::uint64_t last = 0;
    for (const auto* w : wanted)
        last = std::max(last, *w ? (*w)->position : 0);
    if (last == 0)
        return;
    d.placesUnknown = placesUnknown(output, [&](PlacedTokens& tokens) {
        ShortString token;
        std::uint64_t length = 0;
        for (std::uint64_t index = 0; index <= last && tokens.next(token, length); ++index) {
            for (auto* w : wanted)
                if (*w && (*w)->position == index)
                    (*w)->place = tokens.tokenPlace();
        }
    });
}

// A count or place: far below 2^63 in any file.
ShortString number(std::uint64_t n) { return decimal(static_cast<std::int64_t>(n)); }

ShortString placeText(const FilePlace& p)
{
    return concat(text(kLine), number(p.line), text(kColumn), number(p.column), text(kByte), number(p.offset));
}

ShortString edgeText(const Edge& e) { return concat(decimal(e.from), "-", decimal(e.to)); }

// " (line 2, column 3, byte 5)" where the place is known.
ShortString placeSuffix(const ListedVertex& v)
{
    return v.place ? concat(" (", placeText(*v.place), ")") : ShortString{};
}

// "vertex 3 at position 3 of the list" and what is wrong with it, and where.
ShortString listedVertexLine(const ListedVertex& v, std::string_view fault)
{
    return concat(text(kVertex), decimal(v.vertex), text(kAtPosition), number(v.position), fault, placeSuffix(v));
}

ShortString formatLine(const FormatFault& f)
{
    if (f.atEnd)
        return concat(placeText(f.place), text(kEndCostExpected));
    if (f.token == 0)
        return concat(placeText(f.place), text(kCostExpected));
    return concat(placeText(f.place), text(kVertexExpected), number(f.token),
                  text(kVertexExpectedTail));
}

ShortString costLine(const Diagnosis& d)
{
    if (d.rightCover())
        return concat(text(kRightCoverOf), decimal(d.claimedCost), text(kButOptimum), decimal(d.juryCost));
    return concat(text(kClaimedCost), decimal(d.claimedCost), text(kIsNotOptimum), decimal(d.juryCost));
}

ShortString firstUncoveredLine(const Diagnosis& d)
{
    ShortString line = text(kFirstUncovered);
    for (std::size_t k = 0; k < d.firstUncoveredCount; ++k)
        line.append(k == 0 ? "" : ", ").append(edgeText(d.firstUncovered[k]));
    return line;
}

ShortString uncoveredLine(const Diagnosis& d)
{
    ShortString line = concat(text(kEdge), edgeText(d.firstUncovered[0]), text(kNotCovered));
    if (d.uncoveredCount)
        line.append(text(kUncoveredInAll)).append(number(*d.uncoveredCount));
    return line;
}

}  // namespace

Diagnosis diagnoseFormat(OutputSource output)
{
    return withoutOutOfMemoryHandler([output] {
        Diagnosis d;
        d.placesUnknown = placesUnknown(output, [&d](PlacedTokens& tokens) {
            ShortString token;
            std::uint64_t length = 0;
            for (std::uint64_t index = 0;; ++index) {
                if (!tokens.next(token, length)) {
                    // Only the claimed cost must be there; the list may be empty.
                    if (index == 0)
                        d.format = FormatFault{0, true, tokens.here()};
                    return;
                }
                if (refused(index, token, length)) {
                    d.format = FormatFault{index, false, tokens.tokenPlace()};
                    return;
                }
            }
        });
        return d;
    });
}

Diagnosis diagnoseAnswer(OutputSource output)
{
    return withoutOutOfMemoryHandler([output] {
        Diagnosis d;
        d.answerRead = true;
        d.claimedCost = claimedCost;
        d.juryCost = juryCost;
        std::array<bool, kTableSize> cover{};
        examineList(d, cover);
        findUncoveredEdges(d, cover);
        placeListedVertices(d, output);
        return d;
    });
}

Diagnosis diagnoseRejection(Verdict verdict, OutputSource output)
{
    switch (verdict) {
    case Verdict::Ok:
    case Verdict::CheckFailed:
        return {};
    case Verdict::WrongFormat:
        return diagnoseFormat(output);
    default:
        return diagnoseAnswer(output);
    }
}

DiagnosisLines faultLines(const Diagnosis& d, Detail detail)
{
    DiagnosisLines lines;
    if (d.format)
        lines.add(formatLine(*d.format));
    if (d.answerRead) {
        if (d.claimedCost != d.juryCost)
            lines.add(costLine(d));
        if (d.badVertex)
            lines.add(listedVertexLine(*d.badVertex, text(kOfTheListBelow1)));
        if (d.firstUncoveredCount != 0) {
            lines.add(uncoveredLine(d));
            if (detail == Detail::Full && d.uncoveredCount.value_or(2) > 1)
                lines.add(firstUncoveredLine(d));
        }
        if (d.listWeight != d.claimedCost)
            lines.add(concat(text(kListWeighs), decimal(d.listWeight), text(kClaimIs), decimal(d.claimedCost)));
        if (d.unordered)
            lines.add(listedVertexLine(*d.unordered, concat(text(kOfTheListAfter), decimal(d.unorderedAfter->vertex))));
    }
    if (d.placesUnknown)
        lines.add(text(kNoPlaces));
    return lines;
}

ShortString faultLocation(const Diagnosis& d)
{
    if (d.format)
        return placeText(d.format->place);
    if (!d.answerRead || d.claimedCost != d.juryCost)
        return {};
    // The faults in the order the check meets them: the first decides.
    const auto placeOf = [](const ListedVertex& v) { return v.place ? placeText(*v.place) : ShortString{}; };
    if (d.badVertex)
        return placeOf(*d.badVertex);
    if (d.firstUncoveredCount != 0)
        return concat(text(kEdge), edgeText(d.firstUncovered[0]));
    if (d.listWeight != d.claimedCost)
        return {};
    return d.unordered ? placeOf(*d.unordered) : ShortString{};
}
