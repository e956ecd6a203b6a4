// Cliquer runs in a child process: its clock is read only between the steps
// of its outer loop, and on hard graphs one step can take minutes, so the
// time limit is kept by ending the child. The child sends each heavier
// independent set weight as it finds it and, at the end, the set itself.
#include "cliquer_bridge.h"
#include "engines.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace jury {

namespace {

// The child's messages, as ints on the pipe: a weight found so far, or the
// end (complete flag, weight, member count, the members).
constexpr int kProgress = 1;
constexpr int kFinished = 2;

// How long past the time limit the child may take to send its answer.
constexpr double kGraceSeconds = 0.25;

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

void sendProgress(int weight, void* context)
{
    const std::array<int, 2> message{kProgress, weight};
    writeAll(*static_cast<int*>(context), message.data(), sizeof message);
}

struct CliquerInput {
    std::vector<int> weights;
    std::vector<int> from;
    std::vector<int> to;
};

CliquerInput cliquerInput(const Subgraph& piece)
{
    CliquerInput input;
    for (const std::int64_t w : piece.weights)
        input.weights.push_back(static_cast<int>(w));
    for (const auto& [u, v] : piece.edges) {
        input.from.push_back(u);
        input.to.push_back(v);
    }
    return input;
}

[[noreturn]] void runChild(const Subgraph& piece, double seconds, int fd)
{
    CliquerInput input = cliquerInput(piece);
    std::vector<int> members(static_cast<std::size_t>(piece.size()));
    const jury_independent_set found = jury_max_weight_independent_set(
        piece.size(), input.weights.data(), static_cast<long>(piece.edges.size()), input.from.data(),
        input.to.data(), seconds, members.data(), sendProgress, &fd);
    std::vector<int> message{kFinished, found.complete, found.weight, found.count};
    message.insert(message.end(), members.begin(), members.begin() + found.count);
    const bool sent = writeAll(fd, message.data(), message.size() * sizeof(int));
    ::_exit(sent ? 0 : 1);
}

// What the parent has heard from the child.
struct Heard {
    int bestWeight = 0;
    bool finished = false;
    bool complete = false;
    std::vector<int> members;
};

// Reads whole messages from the front of the buffer.
void parse(std::vector<int>& buffer, Heard& heard)
{
    std::size_t i = 0;
    while (i < buffer.size()) {
        if (buffer[i] == kProgress && i + 2 <= buffer.size()) {
            heard.bestWeight = std::max(heard.bestWeight, buffer[i + 1]);
            i += 2;
        } else if (buffer[i] == kFinished && i + 4 <= buffer.size() &&
                   i + 4 + static_cast<std::size_t>(buffer[i + 3]) <= buffer.size()) {
            heard.finished = true;
            heard.complete = buffer[i + 1] != 0;
            heard.bestWeight = std::max(heard.bestWeight, buffer[i + 2]);
            heard.members.assign(buffer.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                 buffer.begin() + static_cast<std::ptrdiff_t>(i + 4) + buffer[i + 3]);
            i = buffer.size();
        } else {
            break;  // the rest of a message is still on its way
        }
    }
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(i));
}

// Listens until the child finishes, closes the pipe or runs out of time.
Heard listen(int fd, double seconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds + kGraceSeconds));
    Heard heard;
    std::vector<int> buffer;
    std::string bytes;
    while (!heard.finished) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (polled < 0 && errno != EINTR)
            failSystemCall("poll");
        if (polled <= 0)
            continue;
        std::array<char, 4096> chunk{};
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;  // the child is gone
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
        const std::size_t whole = bytes.size() / sizeof(int);
        const std::size_t old = buffer.size();
        buffer.resize(old + whole);
        std::memcpy(buffer.data() + old, bytes.data(), whole * sizeof(int));
        bytes.erase(0, whole * sizeof(int));
        parse(buffer, heard);
    }
    return heard;
}

Heard searchInChild(const Subgraph& piece, double seconds)
{
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0)
        failSystemCall("pipe2");
    const pid_t pid = ::fork();
    if (pid < 0)
        failSystemCall("fork");
    if (pid == 0) {
        ::close(fds[0]);
        runChild(piece, seconds, fds[1]);
    }
    ::close(fds[1]);
    Heard heard;
    try {
        heard = listen(fds[0], seconds);
    } catch (...) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(fds[0]);
        throw;
    }
    ::close(fds[0]);
    if (!heard.finished)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return heard;
}

}  // namespace

PieceResult solveWithCliquer(const Subgraph& piece, double seconds)
{
    const Heard heard = searchInChild(piece, seconds);
    const std::int64_t total = piece.totalWeight();
    PieceResult result;
    result.lowerBound = relaxationBound(piece);
    result.upperBound = total - heard.bestWeight;
    if (!heard.complete)
        return result;

    std::vector<bool> independent(static_cast<std::size_t>(piece.size()), false);
    for (const int v : heard.members)
        if (v >= 0 && v < piece.size())
            independent[static_cast<std::size_t>(v)] = true;
    std::vector<int> cover;
    for (int v = 0; v < piece.size(); ++v)
        if (!independent[static_cast<std::size_t>(v)])
            cover.push_back(v);
    if (!coversEveryEdge(piece, cover) || coverWeight(piece, cover) != total - heard.bestWeight)
        throw std::logic_error("Cliquer returned a set that is not independent");
    result.proven = true;
    result.lowerBound = result.upperBound;
    result.cover = std::move(cover);
    return result;
}

}  // namespace jury
