/*
 * Checks how the session's shift list and the three alarm settings become local notifications. A
 * scheduler copies the list from the app delegate when it is constructed, walks it once for each
 * chosen kind, and sets each reminder ahead of the shift's start or end by the lead time.
 * Cancelling goes by a tag in the notification's data. The fixture fixes the device's time zone
 * and locale, and the virtual clock decides which shifts still lie ahead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/SettingsKeys.h"
#include "device/DeviceTexts.h"
#include "device/ShiftReminderScheduler.h"
#include "platform/core/Locale.h"
#include "platform/core/TimeZone.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILocalNotification.h"
#include "tests/support/TestEnvironment.h"

using hr::ShiftRecord;
using hr::ShiftReminderScheduler;
using platform::UILocalNotification;

namespace {

using Setting = std::optional<std::string>;
using Shifts = std::vector<ShiftRecord>;

// The virtual clock starts at 2026-01-01 00:00 UTC: 08:00 on the device's +8 h wall clock.
constexpr auto DeviceOffset = std::chrono::hours(8);

// A shift list around that "now" with every shape of date and time the walks must handle.
Shifts SampleShifts() {
    // "Now" is 08:00 on 2026-01-01 by the device's clock. Start and end are judged separately, so
    // a row with an unusable start can still give an end reminder, as the third row does.
    return {
        {"2025-12-31", "09:00", "18:00"},  // over
        {"2026-01-01", "08:00", "17:00"},  // starts exactly now, ends later
        {"2026-01-01", "", "18:00"},       // no start time
        {"2026-01-02", "09:00:30", "18:00"},   {"2026-01-03", "9h", "soon"},  // times that do not read
        {"2026/01/04", "09:00", "18:00"},                                     // not the server's date format
        {std::nullopt, "10:00", std::nullopt},                                // no date, no end
        {"2026-01-05", "10:00", "19:00"},
    };
}

// What a person would be told, and when on the device's clock.
struct Reminder {
    std::string body;
    std::string fires;  // local wall-clock time
    friend bool operator==(const Reminder&, const Reminder&) = default;
};
// Lets a failed comparison print the text and time of each reminder instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Reminder& reminder) {
    return out << reminder.body << " @ " << reminder.fires;
}

Reminder Start(std::string fires) {
    return {hr::ShiftStartAlertBody, std::move(fires)};
}
Reminder End(std::string fires) {
    return {hr::ShiftEndAlertBody, std::move(fires)};
}

class ShiftReminderSchedulerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before any scheduling, because shift times carry no zone of their own and are read
        // as the device's wall-clock time.
        platform::TimeZone::SetLocal(platform::TimeZone::FixedOffset(DeviceOffset));
        // Day-first device conventions must not change how the server's dates read.
        platform::Locale::SetCurrent(platform::Locale::CommaDecimal());
        delegate_ = std::make_shared<hr::AppDelegate>();
        Application()->SetDelegate(delegate_);
    }

    static std::shared_ptr<platform::UIApplication> Application() {
        return platform::UIApplication::SharedApplication();
    }

    // An empty optional removes the key, which differs from storing an empty text: an unset lead
    // time means 5 minutes, while any text other than "0" means 10.
    static void Set(const char* key, const Setting& value) {
        auto& defaults = platform::UserDefaults::StandardUserDefaults();
        if (value)
            defaults.SetString(*value, key);
        else
            defaults.RemoveObject(key);
    }

    // The kinds are codes joined by '|', "0" for starts and "1" for ends; their order is the order
    // of the walks.
    static void Configure(const Setting& enabled, const Setting& leadTime, const Setting& kinds) {
        Set(hr::AlarmEnabledKey, enabled);
        Set(hr::AlarmLeadTimeKey, leadTime);
        Set(hr::AlarmKindsKey, kinds);
    }

    // Turns the absolute fire dates back into local time, so that expectations can be written as
    // the person would read them on the device.
    static std::vector<Reminder> Describe(const std::vector<std::shared_ptr<UILocalNotification>>& list) {
        std::vector<Reminder> reminders;
        for (const auto& notification : list) {
            reminders.push_back({notification->AlertBody(),
                                 platform::TimeZone::Local().ToLocal(notification->FireDate()).ToString()});
        }
        return reminders;
    }

    static std::shared_ptr<UILocalNotification> Notification(const std::string& body,
                                                             platform::Dictionary info) {
        auto notification = std::make_shared<UILocalNotification>();
        // One hour ahead, so that the notification stays in the scheduled list instead of being
        // delivered as overdue.
        notification->SetFireDate(platform::Environment::Current().GetClock().Now() + std::chrono::hours(1));
        notification->SetAlertBody(body);
        notification->SetUserInfo(std::move(info));
        return notification;
    }

    // Both callers' order: a fresh scheduler, cancel, schedule.
    static void Reschedule() {
        // The scheduler has to be new each time, since it takes the shift list at construction.
        // Cancelling must come before scheduling; the other way round it would remove the
        // reminders just made.
        ShiftReminderScheduler scheduler;
        scheduler.CancelReminders();
        scheduler.ScheduleReminders();
    }

    // Declared before the delegate so that the environment outlives it.
    testsupport::TestEnvironment test_;
    std::shared_ptr<hr::AppDelegate> delegate_;
};

TEST_F(ShiftReminderSchedulerTest, SchedulesTheChosenKindsInOrderWithTheLeadTime) {
    struct Case {
        const char* name;
        Setting enabled, leadTime, kinds;
        std::vector<Reminder> expected;
    };
    // The shift starting exactly now is not ahead and gets no start reminder. 09:00:30 less five
    // minutes gives 08:55:30, so the seconds are kept.
    const std::vector<Reminder> starts5 = {Start("2026-01-02 08:55:30"), Start("2026-01-05 09:55:00")};
    // The second entry comes from the row without a start time. Rows follow the order of the shift
    // list.
    const std::vector<Reminder> ends10 = {End("2026-01-01 16:50:00"), End("2026-01-01 17:50:00"),
                                          End("2026-01-02 17:50:00"), End("2026-01-05 18:50:00")};
    auto join = [](std::vector<Reminder> a, const std::vector<Reminder>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases = {
        {"reminders off when unset", std::nullopt, "0", "0|1", {}},
        {"reminders off", hr::FalseText, "0", "0|1", {}},
        {"an unreadable switch is off", "yes", "0", "0|1", {}},
        {"no kinds set", hr::TrueText, "0", std::nullopt, {}},
        {"no kinds chosen", hr::TrueText, "0", "", {}},
        {"starts, lead unset means 5 minutes", hr::TrueText, std::nullopt, "0", starts5},
        {"ends, second row means 10 minutes", hr::TrueText, "1", "1", ends10},
        {"starts before ends", hr::TrueText, "0", "0|1",
         join(starts5, {End("2026-01-01 16:55:00"), End("2026-01-01 17:55:00"), End("2026-01-02 17:55:00"),
                        End("2026-01-05 18:55:00")})},
        {"ends before starts, any other lead text is 10 minutes", hr::TrueText, "7", "1|0",
         join(ends10, {Start("2026-01-02 08:50:30"), Start("2026-01-05 09:50:00")})},
        {"a kind twice walks twice", hr::TrueText, "0", "0|0", join(starts5, starts5)},
        {"empty and unknown codes match nothing", hr::TrueText, "1", "|2|1|", ends10},
        {"unknown code only", hr::TrueText, "0", "2", {}},
    };
    delegate_->Shifts = SampleShifts();
    for (const auto& c : cases) {
        // Configure replaces all three settings and Reschedule cancels first, so nothing of the
        // previous case is left in the list compared below.
        Configure(c.enabled, c.leadTime, c.kinds);
        Reschedule();
        EXPECT_EQ(Describe(Application()->ScheduledLocalNotifications()), c.expected) << c.name;
    }
    // Every reminder is marked with the tag alone and plays the default sound.
    Configure(hr::TrueText, "0", "0|1");
    Reschedule();
    // Compared as a whole dictionary, so an additional entry would fail too.
    platform::Dictionary tagOnly = {{hr::ShiftReminderTag, hr::ShiftReminderTag}};
    for (const auto& notification : Application()->ScheduledLocalNotifications()) {
        EXPECT_EQ(notification->UserInfo(), tagOnly);
        EXPECT_EQ(notification->SoundName(), UILocalNotification::DefaultSoundName);
    }
}

TEST_F(ShiftReminderSchedulerTest, FiresAtTheAbsoluteInstantOfTheDevicesWallClock) {
    const auto midnightUtc = platform::Environment::Current().GetClock().Now();
    delegate_->Shifts = Shifts{{"2026-01-01", "09:00", ""}};
    Configure(hr::TrueText, "0", "0");
    Reschedule();
    auto scheduled = Application()->ScheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0]->FireDate(), midnightUtc + std::chrono::minutes(55));  // 09:00 +8 h, less 5 min

    // Five hours behind UTC the same wall-clock shift comes thirteen hours later.
    platform::TimeZone::SetLocal(platform::TimeZone::FixedOffset(-std::chrono::hours(5)));
    // The new zone changes only how the shift is read, not the clock: 09:00 at five hours behind
    // is 14:00 UTC, less 5 minutes 13:55. The cancel in Reschedule removes the earlier reminder,
    // which keeps the count at one.
    Reschedule();
    scheduled = Application()->ScheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0]->FireDate(), midnightUtc + std::chrono::hours(13) + std::chrono::minutes(55));
}

TEST_F(ShiftReminderSchedulerTest, AShiftInsideTheLeadTimeStillGetsItsOverdueReminder) {
    // Three minutes ahead with five minutes' lead: fire date two minutes ago, so the system
    // hands it over at once instead of keeping it scheduled.
    const auto now = platform::Environment::Current().GetClock().Now();
    delegate_->Shifts = Shifts{{"2026-01-01", "08:03", ""}};
    // What must lie ahead is the shift, not the fire date: 08:03 is later than 08:00, so the
    // reminder is made although 07:58 has passed.
    Configure(hr::TrueText, "0", "0");
    Reschedule();
    EXPECT_TRUE(Application()->ScheduledLocalNotifications().empty());
    test_.Loop().RunPending();
    const auto delivered = Application()->DeliveredLocalNotifications();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->FireDate(), now - std::chrono::minutes(2));
    EXPECT_EQ(delivered[0]->AlertBody(), hr::ShiftStartAlertBody);
}

TEST_F(ShiftReminderSchedulerTest, AShiftBeyondTheClocksRangeIsSkipped) {
    // The clock counts nanoseconds up to 2262-04-11; a later shift must not wrap into the past.
    delegate_->Shifts =
        Shifts{{"2263-01-01", "08:30", "17:00"}, {"9999-12-31", "23:59", ""}, {"2026-01-02", "09:00", ""}};
    Configure(hr::TrueText, "0", "0|1");
    Reschedule();
    EXPECT_EQ(Describe(Application()->ScheduledLocalNotifications()),
              std::vector<Reminder>{Start("2026-01-02 08:55:00")});
    test_.Loop().RunPending();
    // A moment that had wrapped into the past would be delivered at once as overdue, so the
    // delivered list has to be checked besides the scheduled one.
    EXPECT_TRUE(Application()->DeliveredLocalNotifications().empty());
}

TEST_F(ShiftReminderSchedulerTest, TheClockDecidesWhichShiftsAreStillAhead) {
    delegate_->Shifts = Shifts{{"2026-01-01", "09:00", ""}};
    // Ten minutes' lead puts the fire date at 08:50. At 08:59:59 it is past but the start is not,
    // so one reminder is delivered.
    Configure(hr::TrueText, "1", "0");
    test_.Loop().Advance(std::chrono::minutes(59) + std::chrono::seconds(59));
    Reschedule();  // one second before the start, after the fire date
    test_.Loop().RunPending();
    EXPECT_EQ(Application()->DeliveredLocalNotifications().size(), 1u);
    // Now the clock reads 09:00:00, equal to the start. The shift must be strictly later than now,
    // so the delivered count stays at one.
    test_.Loop().Advance(std::chrono::seconds(1));
    Reschedule();  // exactly at the start: too late
    test_.Loop().RunPending();
    EXPECT_EQ(Application()->DeliveredLocalNotifications().size(), 1u);
    EXPECT_TRUE(Application()->ScheduledLocalNotifications().empty());
}

TEST_F(ShiftReminderSchedulerTest, CancelRemovesOnlyTaggedRemindersAndSchedulingTwiceDoubles) {
    delegate_->Shifts = Shifts{{"2026-01-02", "09:00", "18:00"}};
    Configure(hr::TrueText, "0", "0|1");
    ShiftReminderScheduler scheduler;
    scheduler.ScheduleReminders();
    scheduler.ScheduleReminders();
    // Scheduling does not look for reminders that already exist: one start and one end, made
    // twice, give four.
    EXPECT_EQ(Application()->ScheduledLocalNotifications().size(), 4u);

    // Four notifications that must survive: without data, with the tag under another key, with
    // another text under the right key, and with a number instead of a text. Only key and value
    // together mark a reminder as the scheduler's own.
    Application()->ScheduleLocalNotification(Notification("no info", platform::Dictionary::object()));
    Application()->ScheduleLocalNotification(Notification("other key", {{"other", hr::ShiftReminderTag}}));
    Application()->ScheduleLocalNotification(
        Notification("other value", {{hr::ShiftReminderTag, "shiftreminder"}}));
    Application()->ScheduleLocalNotification(Notification("not a text", {{hr::ShiftReminderTag, 1}}));
    scheduler.CancelReminders();
    std::vector<std::string> left;
    for (const auto& notification : Application()->ScheduledLocalNotifications())
        left.push_back(notification->AlertBody());
    EXPECT_EQ(left, (std::vector<std::string>{"no info", "other key", "other value", "not a text"}));

    // Switched off: the callers' cancel still clears the earlier reminders.
    scheduler.ScheduleReminders();
    // Two new reminders have joined the four foreign notifications. With the switch off nothing is
    // added, but the cancel still runs, which brings six back to four.
    Configure(hr::FalseText, "0", "0|1");
    Reschedule();
    EXPECT_EQ(Application()->ScheduledLocalNotifications().size(), 4u);
}

TEST_F(ShiftReminderSchedulerTest, StartsFromTheSessionsShiftList) {
    Configure(hr::TrueText, "0", "0|1");
    delegate_->Shifts.reset();  // the shift list reply held no list
    ShiftReminderScheduler none;
    // A missing list is kept apart from an empty one; scheduling from it does nothing and does not
    // fail.
    EXPECT_FALSE(none.Shifts().has_value());
    none.ScheduleReminders();
    EXPECT_TRUE(Application()->ScheduledLocalNotifications().empty());

    delegate_->Shifts = Shifts{{"2026-01-02", "09:00", ""}};
    ShiftReminderScheduler scheduler;
    // Emptying the delegate's list after construction must not reach the scheduler, which still
    // holds one shift.
    delegate_->Shifts = Shifts{};  // a copy was taken
    ASSERT_TRUE(scheduler.Shifts().has_value());
    EXPECT_EQ(scheduler.Shifts()->size(), 1u);
    // Replaces the copied list entirely: only the new shift's end appears, 18:00 less five
    // minutes, and nothing remains of the shift on 2 January.
    scheduler.SetShifts(Shifts{{"2026-01-03", "", "18:00"}});
    scheduler.ScheduleReminders();
    EXPECT_EQ(Describe(Application()->ScheduledLocalNotifications()),
              std::vector<Reminder>{End("2026-01-03 17:55:00")});
}

TEST(ShiftMomentTest, ReadsTheServersFormatOnly) {
    struct Case {
        // Seconds are optional in the time and read as zero when left out; the date must be a real
        // calendar day, so 29 February passes in 2028 but not in 2026.
        std::string date, time;
        std::optional<std::string> moment;
    };
    const std::vector<Case> cases = {
        {"2026-03-09", "07:45", "2026-03-09 07:45:00"},
        {"2026-03-09", "07:45:12", "2026-03-09 07:45:12"},
        {"2028-02-29", "00:00", "2028-02-29 00:00:00"},
        {"2026-02-29", "08:00", std::nullopt},  // no such day
        {"2026-03-09", "24:00", std::nullopt},
        {"09.03.2026", "07:45", std::nullopt},
        {"2026/03/09", "07:45", std::nullopt},
        {"2026-03-09", "", std::nullopt},
        {"", "07:45", std::nullopt},
        {"2026-03-09", "07:45 PM", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto moment = ShiftReminderScheduler::ParseShiftMoment(c.date, c.time);
        // Compares texts, so that a moment that could not be read shows as an empty optional on
        // both sides. The whole input must match: a trailing "PM" is refused, not ignored.
        EXPECT_EQ(moment ? std::optional(moment->ToString()) : std::nullopt, c.moment)
            << c.date << " " << c.time;
    }
}

}  // namespace
