// The check built with faults injectable through its environment, and how
// the programs under test were built.
#pragma once

#include "support/process.hpp"

#include <cstddef>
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

// The fault that cuts every open, read, write and ftruncate short with
// EINTR n times in a row before letting it through.
inline support::Environment interruptedCalls(std::size_t n)
{
    return {"CHECK_FAULT_EINTR", std::to_string(n)};
}

// faults and then more.
inline std::vector<support::Environment> joined(std::vector<support::Environment> faults,
                                                const std::vector<support::Environment>& more)
{
    faults.insert(faults.end(), more.begin(), more.end());
    return faults;
}

}  // namespace reliability
