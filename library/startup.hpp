// Start-up: the command line, the result file name and the three streams.
#pragma once

#include "check_stream.hpp"

#include <string_view>

// The checker's own command line: checks that it names three or four
// files, records the result file (the fourth, if any) and opens the input,
// output and answer files in that order. Ends the check on a wrong command
// line.
void startUp();

// Ends the check over a wrong command line, showing how to call the
// program: its name (argument 0 after its last backslash) and arguments.
[[noreturn]] void failUsage(std::string_view arguments);

// Opens the stream on command-line argument index.
void openArgument(CheckStream& stream, int index, StreamRole role);
