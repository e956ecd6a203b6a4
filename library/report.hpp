// The checker's own report: a colour line on the console, or three lines
// in the result file named on the command line, with the verdict in the
// exit code too.
#pragma once

#include "verdict.hpp"

#include <cstdint>
#include <string_view>

// The result file named on the command line; empty means the report goes
// to the console. It points into the command line, which outlives the run.
extern std::string_view resultFileName;
// The same name as messages show it.
extern std::string_view resultFileText;

// The exit code of an outcome on the console: the verdict's code as its
// low 8 bits (a failed check's is 5).
constexpr int consoleExitCode(Verdict verdict) { return static_cast<std::uint8_t>(verdict); }

// The reporter of the checker's own protocol. A failed check always goes
// to the console, never into the result file; a result file that cannot
// be written fails the check.
int reportForCheck(Outcome& outcome);

// The console report: the verdict text in its colour, a tone for a failed
// check, then in light grey a blank, the comment, a blank and a line end.
void showOnConsole(const Outcome& outcome);
