// The jury tool's one thin layer over processes: a search run in a child
// process that reports to this one through a pipe and can be ended at any
// moment. A search that cannot be stopped from inside (a library that reads
// no clock for minutes) keeps the time limit this way. The child dies with
// this process, reads nothing and writes nothing to the console; its
// reports are messages of 64-bit numbers.
#pragma once

#include "deadline.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace jury {

// One report from the child: a kind the engine chooses, and numbers.
struct ChildMessage {
    std::int64_t kind = 0;
    std::vector<std::int64_t> values;
};

// The child's end of the pipe.
class ParentChannel {
public:
    explicit ParentChannel(int fd) : fd_(fd) {}
    // False when the parent is gone.
    bool send(std::int64_t kind, std::span<const std::int64_t> values) const;

private:
    int fd_;
};

class ChildProcess {
public:
    // Forks and runs search in the child, which then exits. The child's
    // standard input and error are /dev/null, and so is its standard output
    // unless keepStandardOutput; it is killed when this process dies.
    ChildProcess(const std::function<void(const ParentChannel&)>& search, bool keepStandardOutput);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Ends the child if it still runs, and collects it.
    ~ChildProcess();

    // Hands each message to onMessage as it arrives, until the child closes
    // the pipe (true: it sent all it had) or the deadline passes (false);
    // calls onWait (if any) every tenth of a second or so meanwhile.
    bool listen(const Deadline& deadline, const std::function<void(const ChildMessage&)>& onMessage,
                const std::function<void()>& onWait = {});

private:
    void end();

    int pid_ = -1;
    int fd_ = -1;
    std::vector<std::int64_t> pending_;  // the words of a message not yet whole
    std::vector<unsigned char> partial_;  // the bytes of a word not yet whole
};

}  // namespace jury
