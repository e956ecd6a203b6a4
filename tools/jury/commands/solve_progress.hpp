// The solver's progress on the progress line: the time so far, the best
// cover, the lower bound, the gap between them and the pieces left.
#pragma once

#include "progress.hpp"
#include "solver.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace jury {

// "1.2 s  cover 5418  lower bound 5360  gap 58 (1.07%)  pieces left 1",
// after the label and ": " when there is a label.
std::string progressText(std::string_view label, const Progress& progress);

// A callback for SolveOptions::onProgress that shows progressText on the
// line, at most ten times a second; empty when the line is not shown.
std::function<void(const Progress&)> showSolving(ProgressLine& line, std::string label = {});

}  // namespace jury
