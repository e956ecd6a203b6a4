// Start-up: the command line, the result file name and the three streams.
#pragma once

#include "check_stream.hpp"

#include <string_view>

// The command line as every program of the check reads it: argument 0 is
// the program's own path and is not counted; a missing argument is "".
int argumentCount();
// An argument fit to be passed back to the file calls.
const char* argumentPath(int index);
// The same argument as code page 866 text for messages.
std::string_view argumentText(int index);

// Ends the check over a wrong command line unless it has from least to
// most arguments, showing how to call the program: its name (argument 0
// after its last backslash) and the arguments it takes.
void requireArguments(int least, int most, std::string_view usage);

// Ends the check over a wrong command line, showing how to call the
// program.
[[noreturn]] void failUsage(std::string_view usage);

// The checker's own start: takes the command line, checks that it names
// three or four files, records the result file (the fourth, if any) and
// opens the input, output and answer files in that order.
void startUp(int argc, char** argv);

// Opens the stream on command-line argument index.
void openArgument(CheckStream& stream, int index, StreamRole role);
