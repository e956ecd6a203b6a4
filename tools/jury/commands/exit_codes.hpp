// The exit codes of vc-jury, the same in every sub-command.
#pragma once

namespace jury::exit_code {

inline constexpr int kDone = 0;        // the work is done: the files written, or all holds
inline constexpr int kFailed = 1;      // the tool failed (a file it cannot write), or verify found a fault
inline constexpr int kRefused = 2;     // bad arguments, or a graph, weights or destination refused
inline constexpr int kNotProven = 3;   // an optimum not proven within the time limit

}  // namespace jury::exit_code
