/*
 * Converts between wall-clock fields and clock instants, either with a fixed offset or through the
 * host's mktime and localtime_r. For a fixed offset the fields are counted as if they were UTC and
 * the offset is then subtracted. The way back floors the instant to seconds, adds OffsetAt and
 * splits the sum into fields. Both kinds of zone pass the same range check before a TimePoint is
 * made. The zone in force lives in a service of the current environment, which guards it with a
 * mutex and hands out copies.
 */
#include "platform/core/TimeZone.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "platform/core/Environment.h"

namespace platform {
namespace {

using std::chrono::seconds;

// Counts the fields as though the zone were UTC: 1970-01-02 01:00:00 gives 86400 + 3600 = 90000.
seconds SinceEpochAsIfUtc(const LocalDateTime& local) {
    const std::chrono::year_month_day date{std::chrono::year(local.year),
                                           std::chrono::month(static_cast<unsigned>(local.month)),
                                           std::chrono::day(static_cast<unsigned>(local.day))};
    const auto days = std::chrono::sys_days(date).time_since_epoch();
    return std::chrono::duration_cast<seconds>(days) + std::chrono::hours(local.hour) +
           std::chrono::minutes(local.minute) + seconds(local.second);
}

LocalDateTime FromSecondsAsIfUtc(seconds since) {
    // Floor, not truncation, keeps the time of day non-negative before 1970: -1 falls in day -1
    // with 86399 seconds left, so it reads 1969-12-31 23:59:59.
    const auto days = std::chrono::floor<std::chrono::days>(since);
    const std::chrono::year_month_day date{std::chrono::sys_days(days)};
    const std::chrono::hh_mm_ss time{since - days};
    return LocalDateTime{static_cast<int>(date.year()),
                         static_cast<int>(static_cast<unsigned>(date.month())),
                         static_cast<int>(static_cast<unsigned>(date.day())),
                         static_cast<int>(time.hours().count()),
                         static_cast<int>(time.minutes().count()),
                         static_cast<int>(time.seconds().count())};
}

// Seconds since the epoch as an instant; nullopt beyond what TimePoint holds.
std::optional<TimePoint> InstantOf(long long since) {
    constexpr long long earliest = std::chrono::duration_cast<seconds>(Duration::min()).count();
    constexpr long long latest = std::chrono::duration_cast<seconds>(Duration::max()).count();
    // Compared in whole seconds before the conversion, since multiplying up to the clock's finer
    // unit could overflow.
    if (since < earliest || since > latest) return std::nullopt;
    return TimePoint(std::chrono::duration_cast<Duration>(seconds(since)));
}

seconds Floor(TimePoint instant) {
    return std::chrono::floor<seconds>(instant.time_since_epoch());
}

}  // namespace

TimeZone TimeZone::Utc() {
    return TimeZone(false, seconds(0));
}

TimeZone TimeZone::FixedOffset(seconds offset) {
    return TimeZone(false, offset);
}

TimeZone TimeZone::System() {
    return TimeZone(true, seconds(0));
}

TimeZone TimeZone::Local() {
    if (!Environment::HasCurrent()) return System();
    return Environment::Current().Service<TimeZoneSettings>().Get();
}

void TimeZone::SetLocal(const TimeZone& zone) {
    Environment::Current().Service<TimeZoneSettings>().Set(zone);
}

std::string TimeZone::Name() const {
    if (system_) return "system";
    const auto total = offset_.count();
    // The sign is taken off first because division truncates toward zero: -12600 gives 12600, then
    // 3 hours and 30 minutes, printed as UTC-03:30.
    const long long magnitude = total < 0 ? -total : total;
    char text[32];
    std::snprintf(text, sizeof text, "UTC%c%02lld:%02lld", total < 0 ? '-' : '+', magnitude / 3600,
                  magnitude % 3600 / 60);
    return text;
}

TimePoint TimeZone::ToInstant(const LocalDateTime& local) const {
    // TryToInstant returns nullopt for both failures; testing validity here first tells which
    // exception applies.
    if (!local.IsValid()) throw std::invalid_argument("invalid local date and time: " + local.ToString());
    if (auto instant = TryToInstant(local)) return *instant;
    throw std::out_of_range("local date and time beyond the clock's range: " + local.ToString());
}

std::optional<TimePoint> TimeZone::TryToInstant(const LocalDateTime& local) const {
    if (!local.IsValid()) return std::nullopt;
    // Years 1..9999 are about 3e11 seconds either way: no overflow before the range check.
    if (!system_) return InstantOf((SinceEpochAsIfUtc(local) - offset_).count());
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    // A negative value makes mktime work out for itself whether daylight saving applies at that
    // time.
    fields.tm_isdst = -1;
    const std::time_t made = std::mktime(&fields);
    return InstantOf(static_cast<long long>(made));
}

LocalDateTime TimeZone::ToLocal(TimePoint instant) const {
    return FromSecondsAsIfUtc(Floor(instant) + OffsetAt(instant));
}

seconds TimeZone::OffsetAt(TimePoint instant) const {
    if (!system_) return offset_;
    const std::time_t t = static_cast<std::time_t>(Floor(instant).count());
    std::tm fields{};
    // A failed lookup counts as offset zero, so ToLocal then shows UTC.
    if (localtime_r(&t, &fields) == nullptr) return seconds(0);
    return seconds(fields.tm_gmtoff);
}

TimeZoneSettings::TimeZoneSettings(Environment&) : zone_(TimeZone::System()) {}

TimeZone TimeZoneSettings::Get() const {
    // The lock covers the copy, so a reader can't get the flag of one zone with the offset of
    // another.
    std::lock_guard lock(mutex_);
    return zone_;
}

void TimeZoneSettings::Set(const TimeZone& zone) {
    std::lock_guard lock(mutex_);
    zone_ = zone;
}

}  // namespace platform
