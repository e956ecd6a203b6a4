// The one line a long solve shows on a terminal, redrawn in place: the
// time so far, the best cover, the lower bound, the gap between them and
// the pieces left, after an optional label (package names its test). Only
// a screen gets it: nothing goes to a pipe or a file.
#pragma once

#include "solver.hpp"

#include <chrono>
#include <functional>
#include <string>

namespace jury {

// The text of the line, without the control codes around it.
std::string progressText(std::string_view label, const Progress& progress);

class ProgressLine {
public:
    // Shown when wanted and the console is a screen.
    explicit ProgressLine(bool wanted);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine() { clear(); }

    void setLabel(std::string label) { label_ = std::move(label); }
    // Redraws the line, at most ten times a second.
    void show(const Progress& progress);
    // Erases the line, so what is printed next starts on a clean one.
    void clear();
    // show() as the solver's progress callback; empty when nothing is shown.
    [[nodiscard]] std::function<void(const Progress&)> callback();

private:
    using Clock = std::chrono::steady_clock;

    bool shown_;
    bool drawn_ = false;
    std::string label_;
    Clock::time_point last_{};
};

}  // namespace jury
