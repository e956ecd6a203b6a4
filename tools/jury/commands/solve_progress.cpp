#include "solve_progress.hpp"

#include <chrono>
#include <cstdio>
#include <optional>

namespace jury {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

}  // namespace

std::string progressText(std::string_view label, const Progress& progress)
{
    const std::int64_t gap = progress.upperBound - progress.lowerBound;
    const double percent =
        progress.upperBound > 0 ? 100.0 * static_cast<double>(gap) / static_cast<double>(progress.upperBound) : 0.0;
    char text[160];
    std::snprintf(text, sizeof text, "%.1f s  cover %lld  lower bound %lld  gap %lld (%.2f%%)  pieces left %d",
                  progress.seconds, static_cast<long long>(progress.upperBound),
                  static_cast<long long>(progress.lowerBound), static_cast<long long>(gap), percent,
                  progress.piecesLeft);
    std::string line(label);
    if (!line.empty())
        line.append(": ");
    line.append(text);
    return line;
}

std::function<void(const Progress&)> showSolving(ProgressLine& line, std::string label)
{
    if (!line.shown())
        return {};
    using Clock = std::chrono::steady_clock;
    return [&line, label = std::move(label), last = std::optional<Clock::time_point>()](const Progress& progress) mutable {
        const Clock::time_point now = Clock::now();
        if (last && now - *last < kRedrawEvery)
            return;
        last = now;
        line.show(progressText(label, progress));
    };
}

}  // namespace jury
