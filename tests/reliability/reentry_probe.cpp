// reentry_probe: a reporter that needs heap for its report, under the
// fault layer, to show that a report which runs out of memory ends the
// run with the protocol's failure code instead of reporting again (and
// again) through finish().
//
//   CHECK_FAULT_ALLOC_FROM=1 reentry_probe
#include "memory.hpp"
#include "platform.hpp"
#include "verdict.hpp"

#include <string>

namespace {

constexpr int kProbeFailure = 77;

int reportWithHeap(Outcome& outcome)
{
    // Longer than any string kept without heap.
    const std::string line = std::string(100, '-') + std::string(outcome.comment.view());
    platform::writeConsole(LightGrey, line);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    platform::setArguments(argc, argv);
    installOutOfMemoryHandler();
    reporter = reportWithHeap;
    failureExitCode = kProbeFailure;
    finish(Verdict::Ok, "");
}
