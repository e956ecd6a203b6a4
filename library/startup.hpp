// Start-up: the command line, the result file name and the three streams.
#pragma once

// Checks that the command line names three or four files, records the
// result file (the fourth, if any) and opens the input, output and answer
// files in that order. Ends the check on a wrong command line.
void startUp();
