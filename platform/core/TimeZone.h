#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/LocalDateTime.h"

namespace platform {

class Environment;

// The device's local zone: a fixed offset from UTC, or the zone of the host system
// (localtime_r/mktime, daylight saving included).
class TimeZone {
  public:
    static TimeZone Utc();
    // Offset east of UTC, e.g. +8 h.
    static TimeZone FixedOffset(std::chrono::seconds offset);
    static TimeZone System();

    // The running environment's zone (System until set, or without an environment).
    static TimeZone Local();
    static void SetLocal(const TimeZone& zone);

    bool IsSystem() const { return system_; }
    std::string Name() const;

    // Wall-clock time in this zone to the instant. In the system zone a time that a
    // daylight-saving change skips or repeats resolves as mktime does. Throws
    // std::invalid_argument for an invalid date or time, std::out_of_range for one the clock
    // cannot hold (TimePoint counts nanoseconds: about the years 1678 to 2262).
    TimePoint ToInstant(const LocalDateTime& local) const;
    // The same, nullopt where ToInstant throws.
    std::optional<TimePoint> TryToInstant(const LocalDateTime& local) const;
    // The wall-clock time of the instant in this zone (to the second, rounded down).
    LocalDateTime ToLocal(TimePoint instant) const;
    std::chrono::seconds OffsetAt(TimePoint instant) const;

  private:
    TimeZone(bool system, std::chrono::seconds offset) : system_(system), offset_(offset) {}

    bool system_ = false;
    std::chrono::seconds offset_{0};
};

// The environment's current zone, as a service of it.
class TimeZoneSettings {
  public:
    explicit TimeZoneSettings(Environment&);
    TimeZone Get() const;
    void Set(const TimeZone& zone);

  private:
    mutable std::mutex mutex_;
    TimeZone zone_;
};

}  // namespace platform
