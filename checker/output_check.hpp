// The check of the contestant's answer, and the whole run around it.
#pragma once

#include "jury_data.hpp"
#include "vertex_pool.hpp"

#include <array>
#include <cstdint>

extern std::int32_t claimedCost;
extern VertexPool chosen;  // the contestant's vertices, in output order
extern std::array<bool, kTableSize> inCover;
extern std::uint32_t disorder;  // bit 0: the list is not in order

// Order, cover and cost checks; returns only when none of them ends the run.
void checkCover();

// Start-up, jury data, the contestant's answer, the checks and the verdict.
[[noreturn]] void runCheck();
