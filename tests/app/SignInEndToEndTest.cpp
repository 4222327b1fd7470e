#include <chrono>

#include "app/AppDelegate.h"
#include "app/SettingsKeys.h"
#include "host/backoffice/DemoAccounts.h"
#include "host/backoffice/DemoData.h"
#include "platform/core/TimeZone.h"
#include "platform/push/PushService.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILocalNotification.h"
#include "tests/app/ClientTest.h"

namespace apptest {
namespace {

using namespace std::chrono_literals;

// The whole road of a first sign-in, against the demo back office: first start, service
// set-up, sign-in, shift list and reminders, home tabs with the menu, and the push alias at
// the next start.
class SignInEndToEndTest : public ClientTest {};

TEST_F(SignInEndToEndTest, FirstStartSetUpSignInShiftsAndHome) {
    // 2026-01-01 08:00 on the device's wall clock.
    platform::TimeZone::SetLocal(platform::TimeZone::FixedOffset(8h));
    const std::chrono::year_month_day today{std::chrono::year{2026}, std::chrono::January,
                                            std::chrono::day{1}};
    host::DemoData::Fill(office, today);
    auto& settings = platform::UserDefaults::StandardUserDefaults();
    settings.SetString(hr::TrueText, hr::AlarmEnabledKey);
    settings.SetString("0|1", hr::AlarmKindsKey);
    settings.Synchronize();

    auto application = Launch();
    ASSERT_EQ(TopScreenName(), "ServiceSetUpController");
    driver().Type("txtService", std::string(host::DemoServiceCode));
    driver().Tap("Submit");
    ASSERT_EQ(TopScreenName(), "LoginViewController");
    EXPECT_EQ(App().WebBaseAddress, office.WebBaseAddress());

    driver().Type("txtUserName", std::string(host::DemoSignInUser));
    driver().Type("txtPassword", std::string(host::DemoSignInPassword));
    driver().Tap("Sign in");
    WaitFor([&] { return TopScreenName() == "Zerakmoor_HomeTabController"; }, "the home tabs");
    Advance(1s);

    const auto screen = Screen();
    EXPECT_EQ(screen.rfind("screen [Zerakmoor_HomeTabController]", 0), 0u) << screen;
    for (const char* title : {"Schedule", "Punch", "Leave", "Approvals"})
        EXPECT_NE(screen.find(std::string("\"") + title + "\""), std::string::npos) << title << "\n"
                                                                                    << screen;
    EXPECT_NE(screen.find("Alice Archer"), std::string::npos) << screen;
    EXPECT_FALSE(Busy());
    EXPECT_TRUE(Banners().empty());

    ASSERT_TRUE(App().Shifts.has_value());
    EXPECT_EQ(App().Shifts->size(), host::DemoData::Shifts(today).size());
    EXPECT_EQ(App().UserKey, "U1001");
    // Starts of today, +2 and +5 days; ends of today, +1, +2 and +5 days; five minutes ahead.
    const auto reminders = application->ScheduledLocalNotifications();
    ASSERT_EQ(reminders.size(), 7u);
    const auto firstFire = platform::TimeZone::Local().ToInstant({2026, 1, 1, 8, 55, 0});
    EXPECT_EQ(reminders.front()->FireDate(), firstFire);

    EXPECT_EQ(settings.StringForKey(hr::PushAliasKey), "PU1001");
    EXPECT_EQ(settings.StringForKey(hr::SavedUserNameKey), host::DemoSignInUser);

    // The next start registers the alias when the device token arrives.
    Restart();
    Launch();
    driver().DeliverDeviceToken({0x01, 0x02});
    driver().Settle();
    std::vector<std::string> aliases;
    for (const auto& call : platform::PushService::Current().Calls())
        if (call.name == "SetAlias") aliases.push_back(call.arguments);
    EXPECT_EQ(aliases, (std::vector<std::string>{R"(["PU1001","aliasCallBack:tags:alias:"])"}));
    EXPECT_EQ(TopScreenName(), "LoginViewController");
}

}  // namespace
}  // namespace apptest
