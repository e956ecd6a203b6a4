// What the front ends of the judges' protocols share beside the protocols
// themselves (judge_protocols.hpp): the start of a run, the writing of
// what a protocol says, and the instance read as each protocol hands it
// over.
#pragma once

#include "judge_protocols.hpp"
#include "verdict.hpp"

#include <optional>
#include <string_view>

// The start of every front end: the command line, its reporter and the
// exit code of its failed check, the failure on no memory, and the
// language from kLanguageVariable (a value that names none fails the
// check).
void startFrontEnd(int argc, char** argv, Reporter reporter, int failedExitCode);

// An environment variable of the run; nullopt when it is not set.
std::optional<std::string_view> environmentVariable(const char* name);

// Writes text and a line end to standard error.
void writeErrorLine(std::string_view utf8);

// Writes bytes to standard output; false when that failed or standard
// output was closed at the start.
bool writeStandardOutput(std::string_view bytes);

// Creates or truncates the regular file name inside directory and writes
// text to it, never through a link placed there; false when any step
// failed.
bool writeFileInDirectory(const char* directory, const char* name, std::string_view text);

// Opens the problem's input file (argument 1) and the answer file (answerIndex),
// and reads the instance from them: the graph and weights from the input,
// the optimum from the answer file.
void readInstanceFromInput(int answerIndex);
