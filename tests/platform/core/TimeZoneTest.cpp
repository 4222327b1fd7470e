/*
 * Checks conversions between calendar times and instants for UTC, fixed offsets and the host's
 * zone. Expected instants come from the Utc helper, which runs through the same ToInstant, so one
 * test pins it to known epoch seconds. Two settings outlive a single statement: the TZ variable,
 * which its test puts back by hand, and the local zone, which a new TestEnvironment must find as
 * the system's.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/core/TimeZone.h"
#include "tests/support/TestEnvironment.h"

using namespace std::chrono_literals;
using platform::LocalDateTime;
using platform::TimeZone;

namespace {

platform::TimePoint Utc(int y, int m, int d, int hh, int mm, int ss = 0) {
    return TimeZone::Utc().ToInstant(LocalDateTime{y, m, d, hh, mm, ss});
}

}  // namespace

TEST(TimeZoneTest, UtcMatchesTheEpoch) {
    EXPECT_EQ(Utc(1970, 1, 1, 0, 0).time_since_epoch(), platform::Duration::zero());
    // 2026 begins 20454 days after the epoch (56 x 365 plus 14 leap days), and 20454 x 86400 =
    // 1767225600.
    EXPECT_EQ(Utc(2026, 1, 1, 0, 0), std::chrono::system_clock::from_time_t(1767225600));
    EXPECT_EQ(TimeZone::Utc().ToLocal(std::chrono::system_clock::from_time_t(951782400)),
              (LocalDateTime{2000, 2, 29, 0, 0, 0}));
}

TEST(TimeZoneTest, FixedOffsetsShiftWallClockTimes) {
    const auto beijing = TimeZone::FixedOffset(8h);
    // 08:30 in UTC+8 is 00:30 UTC; just after midnight local is the previous day in UTC.
    EXPECT_EQ(beijing.ToInstant({2026, 3, 1, 8, 30, 0}), Utc(2026, 3, 1, 0, 30));
    EXPECT_EQ(beijing.ToInstant({2026, 3, 1, 0, 10, 0}), Utc(2026, 2, 28, 16, 10));
    const auto west = TimeZone::FixedOffset(-(3h + 30min));
    // The minus covers hours and minutes alike, so 22:00 plus 3:30 is 01:30 UTC, across the year's
    // end.
    EXPECT_EQ(west.ToInstant({2025, 12, 31, 22, 0, 0}), Utc(2026, 1, 1, 1, 30));
    EXPECT_EQ(west.Name(), "UTC-03:30");
    // Back again, sub-seconds dropped.
    const auto instant = Utc(2026, 6, 30, 23, 59, 59) + 900ms;
    // 23:59:59.9 plus eight hours stays at second 59; rounding would give 08:00:00.
    EXPECT_EQ(beijing.ToLocal(instant), (LocalDateTime{2026, 7, 1, 7, 59, 59}));
    EXPECT_EQ(beijing.OffsetAt(instant), 8h);
    // An impossible date throws invalid_argument instead of rolling over into March; a real date
    // out of range throws out_of_range.
    EXPECT_THROW(beijing.ToInstant({2026, 2, 30, 8, 0, 0}), std::invalid_argument);
}

TEST(TimeZoneTest, OnlyTimesTheClockCanHoldBecomeInstants) {
    // TimePoint counts nanoseconds from 1970: about 292 years either way.
    const auto last = Utc(2262, 4, 11, 23, 47, 16);
    // The largest 64-bit count falls within second 16, and a wrapped value would turn negative and
    // compare as earlier.
    EXPECT_GT(last, Utc(2262, 4, 11, 23, 47, 15));
    const auto first = Utc(1677, 9, 21, 0, 12, 44);
    EXPECT_LT(first, Utc(1677, 9, 21, 0, 12, 45));
    for (const auto& zone : {TimeZone::Utc(), TimeZone::FixedOffset(-8h), TimeZone::System()}) {
        for (const LocalDateTime& beyond : std::vector<LocalDateTime>{{2263, 1, 1, 8, 30, 0},
                                                                      {9999, 12, 31, 23, 59, 59},
                                                                      {1600, 1, 1, 0, 0, 0},
                                                                      {1, 1, 1, 0, 0, 0}}) {
            EXPECT_EQ(zone.TryToInstant(beyond), std::nullopt) << zone.Name() << " " << beyond.ToString();
            EXPECT_THROW(zone.ToInstant(beyond), std::out_of_range)
                << zone.Name() << " " << beyond.ToString();
        }
    }
    EXPECT_EQ(TimeZone::Utc().TryToInstant({2262, 4, 11, 23, 47, 17}), std::nullopt);
    // The limit applies to the instant, not the wall clock: 00:47:16 less one hour is exactly the
    // last second that fits.
    EXPECT_EQ(TimeZone::FixedOffset(1h).TryToInstant({2262, 4, 12, 0, 47, 16}), last);
    EXPECT_EQ(TimeZone::Utc().TryToInstant({2026, 2, 30, 8, 0, 0}), std::nullopt);
}

TEST(TimeZoneTest, ValidityChecksTheRealCalendar) {
    EXPECT_TRUE((LocalDateTime{2028, 2, 29, 23, 59, 59}.IsValid()));
    // Month 257 would likewise wrap to 1, so fields must be checked before they are narrowed.
    for (const LocalDateTime& invalid :
         std::vector<LocalDateTime>{{2026, 1, 261, 8, 0, 0},  // 261 wraps to 5 in 8 bits
                                    {2026, 1, 32, 8, 0, 0},
                                    {2026, 257, 1, 8, 0, 0},
                                    {2026, 2, 29, 8, 0, 0},
                                    {0, 1, 1, 0, 0, 0},
                                    {10000, 1, 1, 0, 0, 0},
                                    {2026, 1, 1, 24, 0, 0},
                                    {2026, 1, 1, 0, 60, 0},
                                    {2026, 1, 1, 0, 0, -1}})
        EXPECT_FALSE(invalid.IsValid()) << invalid.ToString();
}

TEST(TimeZoneTest, SystemZoneRoundTripsThroughTheHostZone) {
    const auto zone = TimeZone::System();
    const LocalDateTime noon{2026, 5, 20, 12, 0, 0};
    const auto instant = zone.ToInstant(noon);
    EXPECT_EQ(zone.ToLocal(instant), noon);
    // Adding the offset gives the instant at which a UTC clock shows the local reading, hence
    // noon.
    EXPECT_EQ(instant + zone.OffsetAt(instant), Utc(2026, 5, 20, 12, 0));
}

TEST(TimeZoneTest, SystemZoneFollowsDaylightSavingRules) {
    // A POSIX rule needs no zone database: UTC+1, UTC+2 from the last Sunday of March.
    const char* saved = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer; afterwards saved only tells
    // whether TZ was set.
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    const auto zone = TimeZone::System();
    // POSIX offsets count westward, so CET-1 is UTC+1: 08:00 is 07:00 UTC in January and 06:00 in
    // July.
    EXPECT_EQ(zone.ToInstant({2026, 1, 15, 8, 0, 0}), Utc(2026, 1, 15, 7, 0));
    EXPECT_EQ(zone.ToInstant({2026, 7, 15, 8, 0, 0}), Utc(2026, 7, 15, 6, 0));
    EXPECT_EQ(zone.ToLocal(Utc(2026, 7, 15, 6, 0)), (LocalDateTime{2026, 7, 15, 8, 0, 0}));
    EXPECT_EQ(zone.OffsetAt(Utc(2026, 7, 15, 6, 0)), 2h);
    // TZ belongs to the whole process, and an unset variable is removed again, not left empty.
    if (saved != nullptr) {
        ::setenv("TZ", previous.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST(TimeZoneTest, LocalZoneIsSetPerEnvironment) {
    {
        testsupport::TestEnvironment test;
        EXPECT_TRUE(TimeZone::Local().IsSystem());
        TimeZone::SetLocal(TimeZone::FixedOffset(-5h));
        EXPECT_EQ(TimeZone::Local().ToInstant({2026, 1, 5, 8, 0, 0}), Utc(2026, 1, 5, 13, 0));
    }
    // The inner scope has ended the first environment, so its UTC-5 must not show here.
    testsupport::TestEnvironment fresh;
    EXPECT_TRUE(TimeZone::Local().IsSystem());
}
