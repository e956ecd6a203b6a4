// A point in time a search must stop by, as a value every engine carries:
// made once from the time limit, checked where the work can stop.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>

namespace jury {

class Deadline {
public:
    using Clock = std::chrono::steady_clock;
    using ReadClock = Clock::time_point (*)();

    // The time as every deadline reads it: the steady clock, or while a
    // ClockForTests lives, the test's own.
    static Clock::time_point now() { return reader().load(std::memory_order_relaxed)(); }

    // A test seam: while one lives, every deadline reads the time from the
    // given function (a test makes a deadline pass at the reading it
    // chooses, without waiting for it). One at a time.
    class ClockForTests {
    public:
        explicit ClockForTests(ReadClock read) { reader().store(read); }
        ClockForTests(const ClockForTests&) = delete;
        ClockForTests& operator=(const ClockForTests&) = delete;
        ~ClockForTests() { reader().store(&Clock::now); }
    };

    // Any limit longer than this is taken as this: a duration of a hundred
    // years still fits the clock's ticks, 1e10 seconds would not.
    static constexpr double kLongestSeconds = 100.0 * 365 * 24 * 3600;

    // The moment the given number of seconds from now; negative counts as
    // zero and anything too long for the clock as kLongestSeconds.
    static Deadline after(double seconds) { return Deadline(now(), seconds); }
    // As good as no deadline at all.
    static Deadline never() { return after(kLongestSeconds); }

    Deadline(Clock::time_point start, double seconds)
        : at_(start + std::chrono::duration_cast<Clock::duration>(
                          std::chrono::duration<double>(std::clamp(seconds, 0.0, kLongestSeconds))))
    {
    }

    [[nodiscard]] bool passed() const { return now() >= at_; }
    // Seconds until the deadline, 0 once it has passed.
    [[nodiscard]] double secondsLeft() const
    {
        return std::max(0.0, std::chrono::duration<double>(at_ - now()).count());
    }
    // The earlier of this deadline and the one the given seconds from now.
    [[nodiscard]] Deadline within(double seconds) const { return std::min(*this, after(seconds)); }
    [[nodiscard]] Clock::time_point when() const { return at_; }

    friend auto operator<=>(const Deadline&, const Deadline&) = default;

private:
    static std::atomic<ReadClock>& reader()
    {
        static std::atomic<ReadClock> read{&Clock::now};
        return read;
    }

    Clock::time_point at_;
};

// A deadline checked in a hot loop: the clock is read at the first call and
// then only every `every` calls, so a check costs a counter increment.
class DeadlineCheck {
public:
    explicit DeadlineCheck(const Deadline& deadline, unsigned every = 1024)
        : deadline_(deadline), every_(std::max(every, 1U)), count_(every_ - 1)
    {
    }

    // True once the deadline has passed (and from then on).
    bool operator()()
    {
        if (passed_)
            return true;
        if (++count_ < every_)
            return false;
        count_ = 0;
        passed_ = deadline_.passed();
        return passed_;
    }

private:
    Deadline deadline_;
    unsigned every_;
    unsigned count_;
    bool passed_ = false;
};

}  // namespace jury
