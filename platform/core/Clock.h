#pragma once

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

class RealClock final : public Clock {
  public:
    TimePoint Now() const override { return std::chrono::system_clock::now(); }
    bool IsVirtual() const override { return false; }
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
