// The check of the contestant's answer against the instance.
#pragma once

#include "chunked_vertex_list.hpp"
#include "jury_data.hpp"

#include <array>
#include <cstdint>

extern std::int32_t claimedCost;
extern ChunkedVertexList chosen;  // the contestant's vertices, in output order
extern std::array<bool, kTableSize> inCover;
extern bool outOfOrder;  // some vertex of the list comes after a greater one

// Puts the contestant's answer back as it is at program start, for a
// process that hosts more than one check (see forgetJuryData).
void forgetAnswer();

// Order, cover and cost checks; returns only when none of them ends the run.
void checkCover();

// Reads the contestant's whole answer from outputFile, checks it against
// the instance already loaded and ends the run with the verdict.
[[noreturn]] void judgeAnswer();
// The two halves of judgeAnswer(): reading the whole answer, the claimed
// cost and the list (a format error ends the run), and checking what was
// read.
void readAnswer();
[[noreturn]] void judgeReadAnswer();

// The checker's own run on its command line: start-up, the instance from
// the answer file, the contestant's answer, the checks and the verdict.
[[noreturn]] void runCheck(int argc, char** argv);
