#include "child_process.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace jury {

namespace {

[[noreturn]] void failSystemCall(const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void redirectToNull(int fd)
{
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, fd);
        ::close(null);
    }
}

// In the child, before the search: die with the parent (and at once if it
// is gone already), and keep off the console.
void prepareChild(pid_t parent, bool keepStandardOutput)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(1);
    ::signal(SIGPIPE, SIG_IGN);
    redirectToNull(STDIN_FILENO);
    redirectToNull(STDERR_FILENO);
    if (!keepStandardOutput)
        redirectToNull(STDOUT_FILENO);
}

// How long listen waits for the child between calls of onWait.
constexpr long long kWaitMilliseconds = 100;

// A message on the pipe: kind, count, then count values.
constexpr std::size_t kHeaderWords = 2;

}  // namespace

bool ParentChannel::send(std::int64_t kind, std::span<const std::int64_t> values) const
{
    std::vector<std::int64_t> words{kind, static_cast<std::int64_t>(values.size())};
    words.insert(words.end(), values.begin(), values.end());
    return writeAll(fd_, words.data(), words.size() * sizeof(std::int64_t));
}

ChildProcess::ChildProcess(const std::function<void(const ParentChannel&)>& search, bool keepStandardOutput)
{
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0)
        failSystemCall("pipe2");
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        failSystemCall("fork");
    }
    if (pid == 0) {
        ::close(fds[0]);
        prepareChild(parent, keepStandardOutput);
        int code = 0;
        try {
            search(ParentChannel(fds[1]));
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    pid_ = pid;
    fd_ = fds[0];
}

ChildProcess::~ChildProcess() { end(); }

void ChildProcess::end()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
}

bool ChildProcess::listen(const Deadline& deadline, const std::function<void(const ChildMessage&)>& onMessage,
                          const std::function<void()>& onWait)
{
    while (fd_ >= 0) {
        if (deadline.passed())
            return false;
        const auto left = static_cast<long long>(std::ceil(deadline.secondsLeft() * 1000.0));
        pollfd ready{fd_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, kWaitMilliseconds)));
        if (polled < 0 && errno != EINTR)
            failSystemCall("poll");
        if (onWait)
            onWait();
        if (polled <= 0)
            continue;
        std::array<unsigned char, 1 << 16> chunk{};
        const ssize_t n = ::read(fd_, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true;  // the child closed its end: all is said
        partial_.insert(partial_.end(), chunk.begin(), chunk.begin() + n);
        const std::size_t whole = partial_.size() / sizeof(std::int64_t);
        const std::size_t old = pending_.size();
        pending_.resize(old + whole);
        std::memcpy(pending_.data() + old, partial_.data(), whole * sizeof(std::int64_t));
        partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(whole * sizeof(std::int64_t)));
        std::size_t at = 0;
        while (pending_.size() - at >= kHeaderWords &&
               pending_.size() - at - kHeaderWords >= static_cast<std::size_t>(pending_[at + 1])) {
            const auto count = static_cast<std::size_t>(pending_[at + 1]);
            const auto first = pending_.begin() + static_cast<std::ptrdiff_t>(at + kHeaderWords);
            onMessage({pending_[at], std::vector<std::int64_t>(first, first + static_cast<std::ptrdiff_t>(count))});
            at += kHeaderWords + count;
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return true;
}

}  // namespace jury
