/*
 * Runs one sign-in from end to end against the demo back office and checks both things its replies
 * feed. The client signs in, and the user record read from that reply supplies the key for the
 * shift request. The shift list goes onto the application delegate, from which reminders are
 * scheduled and compared in local time. The same user record is then shown on the home screen, and
 * its menu titles are compared with the demo function list.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/HomeTexts.h"
#include "app/SettingsKeys.h"
#include "device/DeviceTexts.h"
#include "device/ShiftReminderScheduler.h"
#include "host/backoffice/BackOffice.h"
#include "host/backoffice/DemoAccounts.h"
#include "host/backoffice/DemoData.h"
#include "platform/core/TimeZone.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILocalNotification.h"
#include "service/HrServiceClient.h"
#include "service/RecordReader.h"
#include "tests/app/HomeTestScreen.h"

namespace {

// What the demo back office really sends after a sign-in: its function codes build the whole
// menu, and its shift list, in the server's date and time format, becomes the reminders.
TEST(HomeSignInReplyTest, TheDemoBackOfficesRepliesBuildTheMenuAndTheReminders) {
    // Created first because its constructor sets up the test platform and installs the delegate
    // that later receives the shifts.
    hometest::HomeScreen screen;
    // 08:00 on 2026-01-01 on the device's clock.
    platform::TimeZone::SetLocal(platform::TimeZone::FixedOffset(std::chrono::hours(8)));
    host::BackOffice office;
    office.Start();
    // The demo data is laid out around the same day the test takes as today, so the dates expected
    // below hold whatever day the test runs.
    host::DemoData::Fill(office, std::chrono::year_month_day{std::chrono::year(2026), std::chrono::January,
                                                             std::chrono::day(1)});

    // The address is asked of the office after Start, so the client connects to the running
    // service.
    auto client = std::make_shared<hr::HrServiceClient>(platform::BasicHttpBinding(),
                                                        platform::EndpointAddress(office.ServiceAddress()));
    hr::IHrService& service = *client;  // the contract's begin/end pairs wait for each reply
    const hr::Text name(std::string(host::DemoSignInUser)), password(std::string(host::DemoSignInPassword));
    const hr::Text device("device"), model("iPhone 6"), system("8.0"), version("1.0");
    const auto login =
        service.EndLogin(service.BeginLogin(name, password, device, device, model, system, version, {}, {}));
    ASSERT_TRUE(login.has_value());
    const auto user = hr::RecordReader::ReadUserRecord(*login);
    // The key is needed for the next request, so a missing one stops the test here.
    ASSERT_TRUE(user.UserKey.has_value());
    const auto shifts = service.EndGetShiftSchedule(service.BeginGetShiftSchedule(user.UserKey, {}, {}));
    ASSERT_TRUE(shifts.has_value());
    // ScheduleReminders takes no arguments, so the shifts must be on the delegate before it is
    // called.
    screen.delegate->Shifts = hr::RecordReader::ReadShiftList(*shifts);

    auto& defaults = platform::UserDefaults::StandardUserDefaults();
    // The scheduler is given its options through the stored defaults, as text, before it runs. The
    // kinds value joins two entries with a bar, and the expected list holds both start and end
    // reminders.
    defaults.SetString(hr::TrueText, hr::AlarmEnabledKey);
    defaults.SetString("0", hr::AlarmLeadTimeKey);
    defaults.SetString("0|1", hr::AlarmKindsKey);
    hr::ShiftReminderScheduler scheduler;
    // Clears what may be pending, so the list read below comes from this one scheduling run.
    scheduler.CancelReminders();
    scheduler.ScheduleReminders();
    std::vector<std::string> reminders;
    for (const auto& notification :
         platform::UIApplication::SharedApplication()->ScheduledLocalNotifications()) {
        // Any body other than the start text is labelled as an end.
        const bool start = notification->AlertBody() == hr::ShiftStartAlertBody;
        // The fire date is turned into local time, here eight hours ahead, before it becomes text.
        reminders.push_back((start ? "start " : "end ") +
                            platform::TimeZone::Local().ToLocal(notification->FireDate()).ToString());
    }
    // Shifts of earlier days and an empty start time give none.
    EXPECT_EQ(reminders, (std::vector<std::string>{"start 2026-01-01 08:55:00", "start 2026-01-03 08:25:00",
                                                   "start 2026-01-06 12:55:00", "end 2026-01-01 17:55:00",
                                                   "end 2026-01-02 17:55:00", "end 2026-01-03 17:25:00",
                                                   "end 2026-01-06 21:55:00"}));

    // Show must come before MenuTitles, which reads the home controller that Show stores.
    screen.Show(user);
    auto titles = screen.MenuTitles();
    ASSERT_EQ(titles.size(), 10u);
    const auto demo = host::DemoData::Functions();
    // Stops one short of the end: titles 0 to 8 are the ones the server sent, while the tenth is
    // the client's own text and is checked separately.
    for (std::size_t i = 0; i + 1 < titles.size(); ++i) EXPECT_EQ(titles[i], demo[i].title);
    EXPECT_EQ(titles.back(), hr::FeatureTitle10);
}

}  // namespace
