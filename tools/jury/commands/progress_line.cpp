#include "progress_line.hpp"

#include "platform.hpp"

#include <cstdio>

namespace jury {

namespace {

// The console's own foreground colour.
constexpr int kPlainColour = 7;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
// Back to the start of the line, and the line erased from there.
constexpr std::string_view kStartOfLine = "\r";
constexpr std::string_view kEraseToEnd = "\x1b[K";
constexpr std::string_view kEraseLine = "\r\x1b[K";

}  // namespace

std::string progressText(std::string_view label, const Progress& progress)
{
    const std::int64_t gap = progress.upperBound - progress.lowerBound;
    const double percent = progress.upperBound > 0 ? 100.0 * static_cast<double>(gap) / static_cast<double>(progress.upperBound) : 0.0;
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

ProgressLine::ProgressLine(bool wanted) : shown_(wanted && platform::consoleIsScreen()) {}

void ProgressLine::show(const Progress& progress)
{
    if (!shown_)
        return;
    const Clock::time_point now = Clock::now();
    if (drawn_ && now - last_ < kRedrawEvery)
        return;
    last_ = now;
    drawn_ = true;
    std::string line(kStartOfLine);
    line.append(progressText(label_, progress));
    line.append(kEraseToEnd);
    platform::writeConsole(kPlainColour, line);
}

void ProgressLine::clear()
{
    if (drawn_)
        platform::writeConsole(kPlainColour, kEraseLine);
    drawn_ = false;
}

std::function<void(const Progress&)> ProgressLine::callback()
{
    if (!shown_)
        return {};
    return [this](const Progress& progress) { show(progress); };
}

}  // namespace jury
