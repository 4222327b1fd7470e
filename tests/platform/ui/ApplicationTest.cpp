/*
 * Exercises an application from launch to delivered events against a test environment whose loop
 * and clock the tests move by hand. The fixture registers a delegate class by name; launching
 * creates it, and its callbacks append lines to a log shared through a static pointer, so most
 * expectations compare that log. Deliveries and local notifications reach the delegate when the
 * loop runs or time is advanced, which is why tests look at the log both before and after doing
 * so. URL checking, screen bounds and version comparison are tested beside this.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Console.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UILocalNotification.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

struct TestDelegate : UIApplicationDelegate {
    // Static because the registered factory builds the delegate without arguments, leaving no
    // other way to pass it the fixture's vector. While it is null, Write drops its lines.
    static inline std::vector<std::string>* log = nullptr;
    // Runs inside FinishedLaunching, after the launch line is written, so a test can queue work on
    // the loop before Main starts running it. An empty function is skipped.
    static inline std::function<void(UIApplication&)> onLaunch;

    bool FinishedLaunching(UIApplication& application, const std::optional<Dictionary>& options) override {
        Write(options ? "launched with " + options->dump() : "launched");
        if (onLaunch) onLaunch(application);
        return true;
    }
    void WillEnterForeground(UIApplication&) override { Write("foreground"); }
    void RegisteredForRemoteNotifications(UIApplication&, const std::vector<std::uint8_t>& token) override {
        // The thread is tested at the moment of the call, so the log line itself proves where the
        // delivery ran.
        Write("token " + std::to_string(token.size()) + (mainThread() ? " on main" : " elsewhere"));
    }
    void ReceivedRemoteNotification(UIApplication&, const Dictionary& info) override {
        Write("remote " + info.dump());
    }
    void ReceivedLocalNotification(UIApplication&, const std::shared_ptr<UILocalNotification>& n) override {
        Write("local " + n->AlertBody());
    }
    static void Write(const std::string& line) {
        if (log != nullptr) log->push_back(line);
    }
    static bool mainThread() { return Environment::Current().MainLoop().IsMainThread(); }
};

struct ApplicationTest : testing::Test {
    testsupport::TestEnvironment test;
    // Declared after the environment and so destroyed before it. TearDown has cleared the static
    // pointer by then, so a delegate call made while the environment goes down cannot write to a
    // dead vector.
    std::vector<std::string> log;

    void SetUp() override {
        ClassRegistry::Register("TestAppDelegate", [] { return std::make_shared<TestDelegate>(); });
        ClassRegistry::Register("NotADelegate", [] { return std::make_shared<NSObject>(); });
        TestDelegate::log = &log;
        // The hook outlives a single test, being static, and may capture the fixture; it is
        // cleared at both ends so that no test runs another's.
        TestDelegate::onLaunch = nullptr;
    }
    void TearDown() override {
        TestDelegate::log = nullptr;
        TestDelegate::onLaunch = nullptr;
    }
    std::shared_ptr<UIApplication> Launch() {
        return UIApplication::Launch({"hrclient"}, "", "TestAppDelegate");
    }
    // Builds a reminder due at the test clock's present time plus the offset; a negative offset
    // makes it overdue. Two calls with the same body and offset at the same clock time give equal
    // content in different objects, which the cancelling tests use.
    std::shared_ptr<UILocalNotification> Reminder(const std::string& body, Duration from) {
        auto notification = std::make_shared<UILocalNotification>();
        notification->SetAlertBody(body);
        notification->SetFireDate(test.Env().GetClock().Now() + from);
        notification->SetSoundName(UILocalNotification::DefaultSoundName);
        notification->SetUserInfo({{"tag", "shift"}});
        return notification;
    }
};

}  // namespace

TEST_F(ApplicationTest, LaunchCreatesTheDelegateByItsExportedName) {
    auto application =
        UIApplication::Launch({"hrclient", "--demo"}, "", "TestAppDelegate", Dictionary{{"k", 1}});
    EXPECT_EQ(application, UIApplication::SharedApplication());
    EXPECT_NE(std::dynamic_pointer_cast<TestDelegate>(application->Delegate()), nullptr);
    EXPECT_EQ(application->Arguments().size(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"launched with {\"k\":1}"}));
    // A name that was not registered and a class of the wrong kind both fail with
    // invalid_argument. The last case puts a plain object's class in the second argument, which is
    // checked as well.
    EXPECT_THROW(UIApplication::Launch({}, "", "NoSuchDelegate"), std::invalid_argument);
    EXPECT_THROW(UIApplication::Launch({}, "", "NotADelegate"), std::invalid_argument);
    EXPECT_THROW(UIApplication::Launch({}, "NotADelegate", "TestAppDelegate"), std::invalid_argument);
}

TEST_F(ApplicationTest, MainRunsTheLoopUntilItStopsAndAnEscapingExceptionReachesTheEntry) {
    TestDelegate::onLaunch = [this](UIApplication&) {
        // The stop is posted during launch and so runs as a task once Main is running the loop.
        // Main then returns 0 instead of blocking the test.
        test.Loop().Post([] { Environment::Current().MainLoop().Stop(); });
    };
    EXPECT_EQ(UIApplication::Main({"hrclient"}, "", "TestAppDelegate"), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"launched"}));

    // The second Main needs a fresh start, as the first one has stopped its loop and left an
    // application behind.
    test.Restart();
    TestDelegate::onLaunch = [](UIApplication&) {
        // Throwing from a posted task, not from the launch callback, makes the exception travel
        // out through the running loop before it reaches the caller of Main.
        Environment::Current().MainLoop().Post([] { throw std::runtime_error("escaped"); });
    };
    try {
        UIApplication::Main({"hrclient"}, "", "TestAppDelegate");
        FAIL() << "the exception did not reach the entry";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "escaped");
    }
}

TEST_F(ApplicationTest, SystemEventsReachTheDelegateOnTheMainLoop) {
    auto application = Launch();
    int foregroundObservers = 0;
    application->WillEnterForegroundNotification.Subscribe([&] { ++foregroundObservers; });
    // The pushes come from a second thread to show that the delegate is still called on the main
    // one.
    std::thread pushThread([&] {
        application->DeliverDeviceToken({1, 2, 3, 4});
        application->DeliverRemoteNotification({{"aps", {{"alert", "hi"}}}});
    });
    // Joining here settles the order: both pushes are queued before the foreground event, so the
    // log below can be compared line by line.
    pushThread.join();
    application->DeliverWillEnterForeground();
    EXPECT_EQ(log.size(), 1u);  // nothing yet but the launch
    test.Loop().RunPending();
    EXPECT_EQ(log, (std::vector<std::string>{"launched", "token 4 on main",
                                             "remote {\"aps\":{\"alert\":\"hi\"}}", "foreground"}));
    EXPECT_EQ(foregroundObservers, 1);
}

TEST_F(ApplicationTest, BadgeAndOpenedUrlsAreRecorded) {
    auto application = Launch();
    application->SetApplicationIconBadgeNumber(-1);
    // The value read back is this later 0; the -1 before it has only to be accepted without an
    // exception.
    application->SetApplicationIconBadgeNumber(0);
    EXPECT_EQ(application->ApplicationIconBadgeNumber(), 0);

    std::vector<std::string> console;
    Console::SetObserver([&](const std::string& line) { console.push_back(line); });
    EXPECT_TRUE(application->OpenUrl("https://example.com/app/download?v=2"));
    EXPECT_TRUE(application->OpenUrl("itms-services://?action=download-manifest&url=https://x/m.plist"));
    EXPECT_FALSE(application->OpenUrl(""));
    EXPECT_FALSE(application->OpenUrl("not a url"));
    // The observer refers to a vector local to this test, so it is taken off before that vector
    // goes out of scope.
    Console::SetObserver(nullptr);
    EXPECT_EQ(application->OpenedUrls().size(), 2u);
    EXPECT_EQ(console.size(), 2u);
}

TEST(UrlValidityTest, RefusesWhatIsNoURL) {
    struct Case {
        const char* url;
        bool valid;
    };
    // A scheme must come first and begin with a letter, so "1http" and "://host" fail. For http
    // the two slashes and a host are required, while mailto and tel do without and itms-services
    // may leave the host empty. A percent sign needs two hex digits: "%20" passes, "%zz" and "%2"
    // do not. Spaces, control characters, angle brackets and bytes beyond ASCII are refused.
    const Case cases[] = {
        {"http://host/path", true},
        {"mailto:someone@example.com", true},
        {"tel:123", true},
        {"http://h/a%20b", true},
        {"", false},
        {"http://", false},
        {"://host", false},
        {"1http://host", false},
        {"http:", false},
        {"http://host/a b", false},
        {"http://host/\x01", false},
        {"http://h/%zz", false},
        {"http://h/%2", false},
        {"http://host/<script>", false},
        {"host/path", false},
        {"http://ho\xC3\xA9st/", false},
        {"http:host", false},
        {"itms-services://?action=download-manifest", true},
    };
    for (const auto& c : cases) EXPECT_EQ(UIApplication::IsValidUrl(c.url), c.valid) << c.url;
}

TEST_F(ApplicationTest, LocalNotificationsAreDeliveredWhenTheirDateComesOnTheClock) {
    auto application = Launch();
    log.clear();
    auto start = Reminder("shift starts", 10min);
    auto end = Reminder("shift ends", 8h);
    // The later reminder is scheduled first, so finding "shift starts" at index 1 shows that the
    // list follows the order of scheduling, not of dates.
    application->ScheduleLocalNotification(end);
    application->ScheduleLocalNotification(start);
    start->SetAlertBody("changed afterwards");  // the schedule holds a copy
    ASSERT_EQ(application->ScheduledLocalNotifications().size(), 2u);
    EXPECT_EQ(application->ScheduledLocalNotifications()[1]->AlertBody(), "shift starts");

    // Stops one second short of the date; the next second lands exactly on it, and that already
    // counts as due.
    test.Loop().Advance(10min - 1s);
    EXPECT_TRUE(log.empty());
    test.Loop().Advance(1s);
    EXPECT_EQ(log, (std::vector<std::string>{"local shift starts"}));
    // Delivery moves the reminder from one list to the other: one of two is still scheduled and
    // one is delivered, with its user info intact.
    EXPECT_EQ(application->ScheduledLocalNotifications().size(), 1u);
    ASSERT_EQ(application->DeliveredLocalNotifications().size(), 1u);
    EXPECT_EQ(application->DeliveredLocalNotifications()[0]->UserInfo()["tag"], "shift");

    // A date already past: delivered at once on the loop, never scheduled.
    application->ScheduleLocalNotification(Reminder("late", -1min));
    EXPECT_EQ(application->ScheduledLocalNotifications().size(), 1u);
    test.Loop().RunPending();
    EXPECT_EQ(log.back(), "local late");
}

// The phone keeps the soonest pending notifications of an application, so a long list
// scheduled costs no more than they do.
TEST_F(ApplicationTest, OnlyTheSoonestPendingNotificationsAreKept) {
    auto application = Launch();
    log.clear();
    // The environment may have timers of its own, so the count is taken as a base and the
    // reminders' timers are measured against it.
    const auto timers = test.Loop().TimerCount();
    constexpr int Count = 500;
    const int max = static_cast<int>(UIApplication::MaxScheduledNotifications);
    // Hours 1 to 500, in an order that makes later ones give way to sooner ones.
    std::vector<int> hours;
    // 211 shares no factor with 500, so the steps visit each hour from 1 to 500 exactly once: 1,
    // 212, 423, 134 and so on.
    for (int i = 0; i < Count; ++i) hours.push_back(1 + (i * 211) % Count);
    for (int hour : hours) application->ScheduleLocalNotification(Reminder(std::to_string(hour), hour * 1h));
    // One as late as the latest kept is not kept: of equal dates the earlier scheduled stays.
    application->ScheduleLocalNotification(Reminder("late twin", max * 1h));

    std::vector<std::string> kept;
    for (const auto& n : application->ScheduledLocalNotifications()) kept.push_back(n->AlertBody());
    std::vector<std::string> expected;  // the soonest, in the order they were scheduled
    for (int hour : hours)
        if (hour <= max) expected.push_back(std::to_string(hour));
    EXPECT_EQ(kept, expected);
    // One timer for each kept reminder. Those that gave way or were turned down must leave none
    // behind.
    EXPECT_EQ(test.Loop().TimerCount(), timers + UIApplication::MaxScheduledNotifications);

    // A sooner one still finds room: the latest gives way.
    application->ScheduleLocalNotification(Reminder("soonest", 30min));
    ASSERT_EQ(application->ScheduledLocalNotifications().size(), UIApplication::MaxScheduledNotifications);
    // The newcomer stands last because it was scheduled last, though it is due first. It took the
    // place of the reminder for hour max.
    EXPECT_EQ(application->ScheduledLocalNotifications().back()->AlertBody(), "soonest");
    test.Loop().Advance(Count * 1h);
    ASSERT_EQ(log.size(), UIApplication::MaxScheduledNotifications);
    EXPECT_EQ(log.front(), "local soonest");
    // Delivery goes by date: "soonest" at half an hour, then hours 1 to max - 1, which together
    // make max lines.
    EXPECT_EQ(log.back(), "local " + std::to_string(max - 1));
    EXPECT_TRUE(application->ScheduledLocalNotifications().empty());

    // Overdue ones wait for the loop only as many at a time.
    log.clear();
    for (int i = 0; i < Count; ++i)
        application->ScheduleLocalNotification(Reminder(std::to_string(i), -1min));
    test.Loop().RunPending();
    ASSERT_EQ(log.size(), UIApplication::MaxScheduledNotifications);
    // Bodies count from 0, so the first max overdue reminders end at max - 1; those after them
    // were dropped, as the loop had not run in between.
    EXPECT_EQ(log.back(), "local " + std::to_string(max - 1));
    application->ScheduleLocalNotification(Reminder("after", -1min));
    test.Loop().RunPending();
    // Running the loop emptied the waiting ones, so an overdue reminder is taken again.
    EXPECT_EQ(log.back(), "local after");
}

TEST_F(ApplicationTest, CancelledNotificationsNeverCome) {
    auto application = Launch();
    log.clear();
    auto a = Reminder("a", 1h), b = Reminder("b", 2h), c = Reminder("c", 3h);
    for (const auto& n : {a, b, c}) application->ScheduleLocalNotification(n);
    // By the scheduled object, or by one with the same content.
    application->CancelLocalNotification(application->ScheduledLocalNotifications()[0]);
    // The schedule holds a copy of b, not b itself, so this cancel has to match by content.
    application->CancelLocalNotification(b);
    EXPECT_EQ(application->ScheduledLocalNotifications().size(), 1u);
    application->CancelLocalNotification(b);  // no longer there: nothing
    // Reaches all three dates, 1h, 2h and 3h, so a cancelled reminder that was still armed would
    // show in the log.
    test.Loop().Advance(3h);
    EXPECT_EQ(log, (std::vector<std::string>{"local c"}));

    application->ScheduleLocalNotification(Reminder("d", 1h));
    application->ScheduleLocalNotification(Reminder("e", 1h));
    application->CancelAllLocalNotifications();
    EXPECT_TRUE(application->ScheduledLocalNotifications().empty());
    test.Loop().Advance(2h);
    EXPECT_EQ(log, (std::vector<std::string>{"local c"}));
}

TEST_F(ApplicationTest, CancellingFromAnywhereKeepsTheRestInOrder) {
    auto application = Launch();
    log.clear();
    const auto timers = test.Loop().TimerCount();
    // Reminder i is due at hour i + 1, so "0" comes after one hour and "9" after ten.
    for (int i = 0; i < 10; ++i)
        application->ScheduleLocalNotification(Reminder(std::to_string(i), (i + 1) * 1h));
    const auto scheduled = application->ScheduledLocalNotifications();
    // Takes the last, the first and two neighbours from the middle, in that order, so removal is
    // tried at both ends and inside the list. The objects come from the list as read before any
    // cancel.
    for (int i : {9, 0, 4, 5}) application->CancelLocalNotification(scheduled[static_cast<std::size_t>(i)]);
    application->CancelLocalNotification(Reminder("7", 8h));  // same content, another object
    std::vector<std::string> left;
    for (const auto& n : application->ScheduledLocalNotifications()) left.push_back(n->AlertBody());
    EXPECT_EQ(left, (std::vector<std::string>{"1", "2", "3", "6", "8"}));
    // Ten reminders less five cancelled leave five timers.
    EXPECT_EQ(test.Loop().TimerCount(), timers + 5);

    test.Loop().Advance(2h);  // 1 delivered: it leaves the list; cancelling it does nothing
    application->CancelLocalNotification(scheduled[1]);
    // The clock stands at 2h, so this one is due at 3.5h, between "2" at 3h and "3" at 4h. In the
    // list it still stands last.
    application->ScheduleLocalNotification(Reminder("late", 90min));
    left.clear();
    for (const auto& n : application->ScheduledLocalNotifications()) left.push_back(n->AlertBody());
    EXPECT_EQ(left, (std::vector<std::string>{"2", "3", "6", "8", "late"}));
    test.Loop().Advance(10h);
    EXPECT_EQ(
        log, (std::vector<std::string>{"local 1", "local 2", "local late", "local 3", "local 6", "local 8"}));
    EXPECT_TRUE(application->ScheduledLocalNotifications().empty());
}

TEST_F(ApplicationTest, ScreenAndSystemVersionAreSettingsOfTheStandIn) {
    EXPECT_EQ(UIScreen::MainScreen()->Bounds(), CGRect(0, 0, 320, 568));
    auto device = UIDevice::CurrentDevice();
    EXPECT_EQ(device->SystemVersion(), UIDevice::DefaultSystemVersion);
    EXPECT_TRUE(device->CheckSystemVersion(7, 0));
    struct Case {
        const char* version;
        int major, minor;
        bool atLeast;
    };
    // Versions compare number by number, not as text: 10.2 is at least 7.0, and 7.0.6 is below
    // 7.1. A missing minor part counts as 0, so "7" meets 7.0.
    for (const Case& c : {Case{"6.1.3", 7, 0, false}, Case{"7.0", 7, 0, true}, Case{"7.0.6", 7, 1, false},
                          Case{"10.2", 7, 0, true}, Case{"7", 7, 0, true}, Case{"", 7, 0, false}}) {
        device->SetSystemVersion(c.version);
        EXPECT_EQ(device->CheckSystemVersion(c.major, c.minor), c.atLeast) << c.version;
    }
    // The bounds change before the window is made, since a window built without a frame takes the
    // screen's bounds.
    UIScreen::MainScreen()->SetBounds({0, 0, 320, 480});
    auto window = std::make_shared<UIWindow>();
    EXPECT_EQ(window->Frame(), CGRect(0, 0, 320, 480));

    // A second start begins with the defaults and no windows.
    window->MakeKeyAndVisible();
    test.Restart();
    EXPECT_EQ(UIScreen::MainScreen()->Bounds(), CGRect(0, 0, 320, 568));
    EXPECT_EQ(UIDevice::CurrentDevice()->SystemVersion(), UIDevice::DefaultSystemVersion);
    EXPECT_TRUE(UIApplication::SharedApplication()->Windows().empty());
}
