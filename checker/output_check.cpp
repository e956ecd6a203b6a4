#include "output_check.hpp"

#include "check_stream.hpp"
#include "cp866.hpp"
#include "jury_data.hpp"
#include "startup.hpp"

#include <limits>

std::int32_t claimedCost = 0;
VertexPool chosen;
std::array<bool, kTableSize> inCover{};
std::uint32_t disorder = 0;

void checkCover()
{
    inCover.fill(false);

    // One pass over the list: its order, its vertices and its weight. The
    // sum is kept in 64 bits: a list of any length cannot wrap it around to
    // the claimed cost.
    std::int64_t sum = 0;
    std::int16_t previous = std::numeric_limits<std::int16_t>::min();
    chosen.forEach([&](std::int16_t v) {
        if (previous > v)
            disorder |= 1;
        previous = v;
        if (v < 1)
            finish(Verdict::WrongAnswer, concat(u8"Неверный номер вершины "_cp866, decimal(v)));
        inCover[static_cast<std::size_t>(v)] = true;
        sum += weight[static_cast<std::size_t>(v)];
    });

    // Every edge, from each side it is listed on, needs an end in the cover.
    for (std::int32_t i = 1; i <= vertexCount; ++i) {
        if (inCover[static_cast<std::size_t>(i)])
            continue;
        forEachNeighbour(i, [](std::int16_t v) {
            if (!inCover[static_cast<std::size_t>(v)])
                finish(Verdict::WrongAnswer, u8"Не покрывает"_cp866);
            return true;
        });
    }

    if (sum != claimedCost)
        finish(Verdict::WrongAnswer, u8"Не совпадает реальная и выведенная стоимости"_cp866);
}

void runCheck()
{
    startUp();
    readJuryData();

    // The whole answer is read before anything is checked, so a format
    // error anywhere in it comes first.
    claimedCost = outputFile.readInt32();
    while (!outputFile.atEndAfterBlanks())
        chosen.push(outputFile.readInt16());

    if (juryCost != claimedCost)
        finish(Verdict::WrongAnswer, u8"Неверный ответ"_cp866);

    disorder = 0;
    checkCover();

    if (disorder == 0)
        finish(Verdict::Ok, "");
    finish(Verdict::Partial, u8"Вершины неупорядочены"_cp866);
}
