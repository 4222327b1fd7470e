#pragma once

#include <atomic>
#include <chrono>
#include <mutex>

namespace platform {

using TimePoint = std::chrono::system_clock::time_point;
using Duration = std::chrono::system_clock::duration;

// Source of "now" for UI timers, animations and notification dates.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual TimePoint Now() const = 0;
    virtual bool IsVirtual() const = 0;
};

// The system's time, plus however far it was moved ahead (a person at the terminal skipping
// an hour): it runs on from there in real time.
class RealClock final : public Clock {
  public:
    TimePoint Now() const override { return std::chrono::system_clock::now() + Ahead(); }
    bool IsVirtual() const override { return false; }
    // Moves it forward (never back).
    void SkipAhead(Duration by) {
        if (by > Duration::zero()) ahead_ += by.count();
    }
    Duration Ahead() const { return Duration(ahead_.load()); }

  private:
    std::atomic<Duration::rep> ahead_{0};
};

// Moves only when told to; the run loop advances it and fires due timers in order.
class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(TimePoint start);
    TimePoint Now() const override;
    bool IsVirtual() const override { return true; }
    void Set(TimePoint now);

  private:
    mutable std::mutex mutex_;
    TimePoint now_;
};

}  // namespace platform
