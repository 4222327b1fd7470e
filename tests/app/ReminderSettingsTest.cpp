/*
 * Walks the reminder screen and its two subscreens, lead time and kinds, and compares what they
 * show with the stored settings and the scheduled local notifications. The switch writes its
 * setting at once, while lead time and kinds are written by the OK button of their own screen.
 * Notifications change only with the OK button of the reminder screen itself, which works from the
 * settings and shifts of that moment.
 */
#include <gtest/gtest.h>

#include "app/HomeTexts.h"
#include "app/ScheduleAlarmController.h"
#include "app/ScheduleAlarmScheduleController.h"
#include "app/ScheduleAlarmTimeController.h"
#include "app/SettingsKeys.h"
#include "app/SettingsTexts.h"
#include "app/SharedTexts.h"
#include "device/DeviceTexts.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILocalNotification.h"
#include "platform/ui/UINavigationBar.h"
#include "tests/app/SettingsTestScreen.h"

namespace {

using settingstest::SettingsScreen;

// The screen helpers come in as a second base, which is built before the members, so `driver` can
// safely be bound to the one inside `home`.
struct ReminderSettingsTest : testing::Test, SettingsScreen {
    platform::UIDriver& driver = home.driver;

    // A failed ASSERT here returns only from this helper, and the test goes on with the wrong
    // screen on top.
    void OpenReminders() {
        Open();
        driver.TapRow(0, 2);
        ASSERT_NE(TopAs<hr::ScheduleAlarmController>(), nullptr);
    }
    std::vector<std::shared_ptr<platform::UILocalNotification>> Scheduled() {
        return platform::UIApplication::SharedApplication()->ScheduledLocalNotifications();
    }
};

TEST_F(ReminderSettingsTest, FirstVisitShowsTheDefaults) {
    OpenReminders();
    EXPECT_EQ(Top()->NavigationItem()->Title(), hr::RemindersTitle);
    EXPECT_FALSE(Navigation()->NavigationBarHidden());
    EXPECT_FALSE(Switch(0)->On());
    EXPECT_EQ(Cell(0)->TextLabel()->Text(), hr::AlarmEnabledLabel);
    EXPECT_EQ(Detail(1), hr::LeadFiveMinutesText);
    // With no kind stored the detail is the bare separator, not an empty text.
    EXPECT_EQ(Detail(2), hr::PartSeparator);

    driver.TapRow(0, 1);
    ASSERT_NE(TopAs<hr::ScheduleAlarmTimeController>(), nullptr);
    EXPECT_EQ(Top()->NavigationItem()->Title(), hr::AlarmLeadTimeLabel);
    EXPECT_EQ(Navigation()->NavigationBar()->BackButtonTitle(), hr::RemindersTitle);
    // The first row stands for the five minutes shown as the default before.
    EXPECT_TRUE(Checked(0));
    EXPECT_FALSE(Checked(1));
    driver.GoBack();
    driver.TapRow(0, 2);
    ASSERT_NE(TopAs<hr::ScheduleAlarmScheduleController>(), nullptr);
    EXPECT_EQ(Top()->NavigationItem()->Title(), hr::AlarmKindsLabel);
    EXPECT_FALSE(Checked(0));
    EXPECT_FALSE(Checked(1));
}

TEST_F(ReminderSettingsTest, TheSwitchWritesAtOnceByRowOrBySwitch) {
    OpenReminders();
    // A tap on the row turns the switch on and a tap on the switch itself turns it off; both ways
    // must reach the stored setting.
    driver.TapRow(0, 0);
    EXPECT_EQ(Setting(hr::AlarmEnabledKey), hr::TrueText);
    driver.Tap(Switch(0));
    EXPECT_EQ(Setting(hr::AlarmEnabledKey), hr::FalseText);
    EXPECT_TRUE(Scheduled().empty());  // the reminders wait for the save
}

TEST_F(ReminderSettingsTest, LeadTimeIsWrittenOnlyBySave) {
    OpenReminders();
    // The two equal calls act on different screens: the first opens the lead time list, the second
    // selects that list's row 1.
    driver.TapRow(0, 1);
    driver.TapRow(0, 1);
    EXPECT_TRUE(Checked(1));
    EXPECT_FALSE(Checked(0));
    driver.GoBack();
    EXPECT_FALSE(Setting(hr::AlarmLeadTimeKey).has_value());
    EXPECT_EQ(Detail(1), hr::LeadFiveMinutesText);

    driver.TapRow(0, 1);
    driver.TapRow(0, 1);
    driver.Tap(hr::OkButtonText);
    // The stored value is the row's index, not a number of minutes: row 1 is the ten-minute
    // choice.
    EXPECT_EQ(Setting(hr::AlarmLeadTimeKey), "1");
    ASSERT_NE(TopAs<hr::ScheduleAlarmController>(), nullptr);
    EXPECT_EQ(Detail(1), hr::LeadTenMinutesText);
}

TEST_F(ReminderSettingsTest, TheLastChosenKindStaysAndTheSummaryShowsTheWords) {
    Store(hr::AlarmKindsKey, "0");
    OpenReminders();
    EXPECT_EQ(Detail(2), hr::ShiftStartText);
    driver.TapRow(0, 2);
    auto kinds = TopAs<hr::ScheduleAlarmScheduleController>();
    ASSERT_NE(kinds, nullptr);
    driver.TapRow(0, 0);  // the only chosen kind
    // The tap would leave no kind selected, so it is ignored and the row stays checked.
    EXPECT_TRUE(Checked(0));
    EXPECT_EQ(kinds->SelectedKinds, "0");
    driver.TapRow(0, 1);
    EXPECT_EQ(kinds->SelectedKinds, "0|1");
    driver.TapRow(0, 0);
    EXPECT_EQ(kinds->SelectedKinds, "1");
    driver.TapRow(0, 0);
    // Row 0 was added after row 1 and still comes first: the text follows the order of the rows,
    // not that of the taps.
    EXPECT_EQ(kinds->SelectedKinds, "0|1");
    driver.Tap(hr::OkButtonText);
    EXPECT_EQ(Setting(hr::AlarmKindsKey), "0|1");
    EXPECT_EQ(Detail(2), std::string(hr::ShiftStartText) + "|" + hr::ShiftEndText);
}

TEST_F(ReminderSettingsTest, SaveReschedulesFromTheSettingsOfThatMoment) {
    // The second shift has no start time, so it can give only an end reminder. Together that makes
    // one start and two ends.
    home.delegate->Shifts =
        std::vector<hr::ShiftRecord>{{"2026-01-02", "09:00", "18:00"}, {"2026-01-03", "", "17:00"}};
    Store(hr::AlarmKindsKey, "0|1");
    // A notification that is not a reminder, scheduled up front to show that saving clears only
    // the app's own reminders.
    auto other = std::make_shared<platform::UILocalNotification>();
    other->SetFireDate(home.test.Env().GetClock().Now() + std::chrono::hours(1));
    platform::UIApplication::SharedApplication()->ScheduleLocalNotification(other);
    OpenReminders();

    driver.TapRow(0, 0);  // on
    // Held here because saving leaves this screen, after which TopAs no longer finds it, while its
    // overlay is still to be checked.
    const auto reminders = TopAs<hr::ScheduleAlarmController>();
    driver.Tap(hr::OkButtonText);
    ASSERT_NE(reminders->Overlay, nullptr);  // shown while the reminders were scheduled, then fading
    // Moves the test's own loop forward by a second, so the overlay's fade ends without real
    // waiting.
    home.test.Loop().Advance(std::chrono::seconds(1));
    driver.Settle();
    EXPECT_EQ(reminders->Overlay->Superview(), nullptr);
    EXPECT_NE(TopAs<hr::SettingViewController>(), nullptr);  // back on the settings

    auto scheduled = Scheduled();
    ASSERT_EQ(scheduled.size(), 4u);  // the other one, two ends, one start
    std::vector<std::string> bodies;
    for (const auto& n : scheduled) bodies.push_back(n->AlertBody());
    EXPECT_EQ(bodies, (std::vector<std::string>{"", hr::ShiftStartAlertBody, hr::ShiftEndAlertBody,
                                                hr::ShiftEndAlertBody}));
    // The first shift runs from 09:00 to 18:00. Both its reminders are moved by the same lead
    // time, so the nine hours between them remain whatever the lead is.
    EXPECT_EQ(scheduled[2]->FireDate() - scheduled[1]->FireDate(), std::chrono::hours(9));

    // Off and saved again: no reminder is left, the other notification stays.
    driver.TapRow(0, 2);
    // The switch was left on by the first save, so this tap turns it off.
    driver.TapRow(0, 0);
    driver.Tap(hr::OkButtonText);
    home.test.Loop().Advance(std::chrono::seconds(1));
    driver.Settle();
    ASSERT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(Scheduled()[0]->AlertBody(), "");
}

}  // namespace
