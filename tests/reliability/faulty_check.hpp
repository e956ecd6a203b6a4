// The check built with faults injectable through its environment, and how
// the programs under test were built.
#pragma once

#include "support/process.hpp"

#include <string>
#include <utility>
#include <vector>

namespace reliability {

// True when the programs were built with the sanitizers, whose memory use
// says nothing about the check's.
constexpr bool sanitized() { return CHECK_SANITIZED != 0; }

// check-faults with its arguments and the faults to inject.
inline support::Launch faultyCheck(std::vector<std::string> arguments, std::vector<support::Environment> faults)
{
    support::Launch launch(CHECK_FAULTS_PROGRAM, std::move(arguments));
    launch.environment = std::move(faults);
    return launch;
}

}  // namespace reliability
