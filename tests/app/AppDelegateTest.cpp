/*
 * Takes the application delegate through whole starts of the client and checks what each leaves on
 * the screen, in the keychain, on the console and in the push library's call log. A test puts its
 * stored state in place before Launch, because the delegate looks at the keychain and settings
 * while it starts. Restart keeps the data folder but replaces the platform, so a second Launch
 * tells apart what was saved and what held for one run. Statuses forced on the keychain do not
 * outlast a Restart, and the identifier tests depend on that.
 */
#include <regex>

#include "app/AppDelegate.h"
#include "app/AppTexts.h"
#include "app/SettingsKeys.h"
#include "platform/core/Console.h"
#include "platform/push/PushService.h"
#include "platform/store/Keychain.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILocalNotification.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/ClientTest.h"
#include "tests/app/ConsoleLines.h"

namespace apptest {
namespace {

using namespace std::chrono_literals;

// Reads the push service's call log in two ways: names alone, to check which calls came in what
// order, and the arguments of one call.
class AppDelegateTest : public ClientTest {
  protected:
    // Comparing the whole list makes a test fail on an extra call or a changed order, not just on
    // a missing one.
    std::vector<std::string> PushCallNames() {
        std::vector<std::string> names;
        for (const auto& call : platform::PushService::Current().Calls()) names.push_back(call.name);
        return names;
    }
    // Each entry is the JSON array text of one call's arguments, in call order. A name that was
    // not called gives an empty vector, so the size serves as the number of calls.
    std::vector<std::string> PushCalls(const std::string& name) {
        std::vector<std::string> arguments;
        for (const auto& call : platform::PushService::Current().Calls())
            if (call.name == name) arguments.push_back(call.arguments);
        return arguments;
    }
};

TEST_F(AppDelegateTest, LaunchPutsTheSignInScreenUnderHiddenBarsAndRegistersForPush) {
    StoreConfiguration();
    Launch();
    // The cast gives null when the root is another kind of controller, and the assertion then
    // stops the test before the pointer is used.
    auto navigation =
        std::dynamic_pointer_cast<platform::UINavigationController>(App().Window->RootViewController());
    ASSERT_NE(navigation, nullptr);
    EXPECT_TRUE(App().Window->IsKeyWindow());
    EXPECT_EQ(navigation->ViewControllers().size(), 1u);
    EXPECT_EQ(TopScreenName(), "LoginViewController");
    EXPECT_TRUE(navigation->NavigationBarHidden());
    EXPECT_TRUE(navigation->ToolbarHidden());
    // No alias is stored here, so these two calls are the complete list.
    EXPECT_EQ(PushCallNames(),
              (std::vector<std::string>{"RegisterForRemoteNotificationTypes", "SetupWithOption"}));
    EXPECT_EQ(PushCalls("RegisterForRemoteNotificationTypes"), (std::vector<std::string>{"[7,[]]"}));
    // A start without launch options hands over an explicit null, not an empty object.
    EXPECT_EQ(PushCalls("SetupWithOption"), (std::vector<std::string>{"[null]"}));
    // The session starts empty, with its defaults.
    EXPECT_EQ(App().LatestVersion.ToString(), "1.0");
    EXPECT_TRUE(App().CachePictures);
    EXPECT_FALSE(App().CurrentUser.has_value());
    EXPECT_FALSE(App().Shifts.has_value());
}

TEST_F(AppDelegateTest, LaunchOptionsReachThePushLibraryUnchangedAndOpenNoScreen) {
    StoreConfiguration();
    const auto options =
        platform::Dictionary::parse(R"({"remote":{"aps":{"alert":"New bulletin"},"key":"B7"}})");
    Launch(options);
    // The log wraps the arguments in an array, so the dictionary's own text between brackets is
    // what one unchanged argument looks like.
    EXPECT_EQ(PushCalls("SetupWithOption"), (std::vector<std::string>{"[" + options.dump() + "]"}));
    EXPECT_EQ(TopScreenName(), "LoginViewController");
}

TEST_F(AppDelegateTest, FirstStartStoresANewIdentifierThatTheNextStartReadsBack) {
    Launch();
    const auto identifier = App().DeviceIdentifier;
    // regex_match must match the whole text: 8+4+4+4+12 lower-case hex digits and four hyphens, 36
    // characters. Other tests here check only that length.
    EXPECT_TRUE(std::regex_match(identifier,
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << identifier;
    // The identifier was copied above, so it can be compared after this drops the delegate it came
    // from.
    Restart();
    Launch();
    EXPECT_EQ(App().DeviceIdentifier, identifier);
}

TEST_F(AppDelegateTest, RefusedKeychainLeavesTheIdentifierEmptyForThisRunOnly) {
    StoreConfiguration();
    // Nothing is stored yet, so the start has to make an identifier, and this status makes saving
    // it fail. The expected result is an empty identifier, not an unsaved one that would differ at
    // the next start.
    platform::Keychain::Default().SetForcedAddStatus(platform::SecStatusIO);
    Launch();
    EXPECT_EQ(App().DeviceIdentifier, "");
    EXPECT_EQ(TopScreenName(), "LoginViewController");

    Restart();
    Launch();
    EXPECT_EQ(App().DeviceIdentifier.size(), 36u);
}

TEST_F(AppDelegateTest, AnUnreadableIdentifierIsNeverReplacedByADifferentOne) {
    Launch();
    const auto stored = App().DeviceIdentifier;
    // The restart comes before the status is forced; the other way round, the status would be lost
    // with the old platform.
    Restart();
    // The item is there but cannot be read: adding a new one answers "duplicate item", and
    // the stored one cannot be read back either, so no identifier rather than another one.
    platform::Keychain::Default().SetForcedQueryStatus(platform::SecStatusIO);
    // No count was given with the status, so reads keep failing for this whole run; the next test
    // passes 1 to fail a single read.
    Launch();
    EXPECT_EQ(App().DeviceIdentifier, "");

    Restart();
    Launch();
    EXPECT_EQ(App().DeviceIdentifier, stored);
}

TEST_F(AppDelegateTest, AFailedReadOfAStoredIdentifierFallsBackToTheStoredOneNotANewOne) {
    Launch();
    const auto stored = App().DeviceIdentifier;
    Restart();
    // The first read fails once; the new identifier's add then meets the stored item, which
    // is read back and used, so requests carry the identifier the keychain keeps.
    platform::Keychain::Default().SetForcedQueryStatus(platform::SecStatusIO, 1);
    Launch();
    // The length would not be enough here, since a newly made identifier also has 36 characters.
    EXPECT_EQ(App().DeviceIdentifier, stored);
}

// A stored identifier no request can carry would fail every sign-in for good: it is kept aside
// with a console line, and a new one is made as on a first start.
TEST_F(AppDelegateTest, AnIdentifierNoRequestCanCarryIsKeptAsideAndANewOneMade) {
    // The offsets in the messages count bytes from 0. In "abc\x01" the letters take bytes 0 to 2,
    // so the control character is at byte 3; EF BF BE is U+FFFE in UTF-8 and starts at byte 0; FF
    // can occur nowhere in UTF-8 and follows the three bytes of "id-".
    const struct {
        std::string stored;
        const char* said;
    } cases[] = {
        {"abc\x01", "it holds the character U+0001, which XML 1.0 cannot carry, at byte 3"},
        {"\xEF\xBF\xBE", "it holds the character U+FFFE, which XML 1.0 cannot carry, at byte 0"},
        {"id-\xff", "it holds bytes that are not UTF-8 at byte 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        Restart();
        auto& keychain = platform::Keychain::Default();
        platform::KeychainQuery query;
        query.generic = platform::SecBytesOf(hr::DeviceIdGenericTag);
        // From the second round on, the keychain holds the identifier made in the round before,
        // and the Add below would be answered as a duplicate. In the first round there is nothing
        // to delete, so the result is not checked.
        keychain.Delete(query);
        platform::KeychainItem planted;
        planted.generic = query.generic;
        planted.account = hr::DeviceIdLabel;
        planted.service = hr::DeviceIdService;
        planted.data = platform::SecBytesOf(c.stored);
        ASSERT_EQ(keychain.Add(planted), platform::SecStatusSuccess);
        // The client must meet the planted item as a new process would, and the collector has to
        // exist before Launch because the line is written during the start.
        Restart();
        ConsoleLines console;
        Launch();
        EXPECT_EQ(App().DeviceIdentifier.size(), 36u) << App().DeviceIdentifier;
        EXPECT_EQ(console.Lines(),
                  std::vector<std::string>{"unreadable device identifier in the keychain (" +
                                           std::string(c.said) + ") kept aside; a new one is made"});
        platform::KeychainQuery aside;
        aside.generic = platform::SecBytesOf(hr::DeviceIdAsideTag);
        platform::KeychainItem kept;
        ASSERT_EQ(platform::Keychain::Default().QueryOne(aside, kept), platform::SecStatusSuccess);
        // The bytes must be unchanged, even those that are not UTF-8. From the second round on an
        // earlier value was already put aside, so this also requires the latest one to be found
        // under the tag.
        EXPECT_EQ(kept.data, platform::SecBytesOf(c.stored));
        // The next start reads the new one back, quietly.
        const auto made = App().DeviceIdentifier;
        Restart();
        // A separate collector, so that the line of the start before cannot be counted here.
        ConsoleLines next;
        Launch();
        EXPECT_EQ(App().DeviceIdentifier, made);
        EXPECT_TRUE(next.Lines().empty()) << testing::PrintToString(next.Lines());
    }
}

TEST_F(AppDelegateTest, ForegroundEntryCancelsEveryLocalNotificationAndClearsTheBadge) {
    auto application = Launch();
    for (auto body : {"Shift starts soon", "Shift ends soon"}) {
        auto notification = std::make_shared<platform::UILocalNotification>();
        // An hour ahead on the virtual clock, so both are still pending when the client comes to
        // the foreground.
        notification->SetFireDate(test.Env().GetClock().Now() + 1h);
        notification->SetAlertBody(body);
        application->ScheduleLocalNotification(notification);
    }
    application->SetApplicationIconBadgeNumber(4);
    driver().EnterForeground();
    EXPECT_TRUE(application->ScheduledLocalNotifications().empty());
    EXPECT_EQ(application->ApplicationIconBadgeNumber(), 0);
    // Launch makes no such call itself, so this one comes from entering the foreground.
    EXPECT_EQ(PushCalls("ResetBadge").size(), 1u);
}

TEST_F(AppDelegateTest, DeviceTokenRegistersTheAliasOfAnEarlierSignInOnly) {
    struct Case {
        std::optional<std::string> alias;
        bool aliasCall;
    };
    // The absent case has to come first: settings survive Restart, so an alias stored by an
    // earlier case would still be there.
    for (const auto& c : {Case{std::nullopt, false}, Case{"", false}, Case{"P1042", true}}) {
        SCOPED_TRACE(c.alias.value_or("(absent)"));
        Restart();
        ConsoleLines console;
        if (c.alias) {
            platform::UserDefaults::StandardUserDefaults().SetString(*c.alias, hr::PushAliasKey);
            platform::UserDefaults::StandardUserDefaults().Synchronize();
        }
        Launch();
        // The bytes AB 01 must arrive as "ab01": lower-case, two digits a byte, with the leading
        // zero kept.
        driver().DeliverDeviceToken({0xAB, 0x01});
        driver().Settle();
        EXPECT_EQ(PushCalls("RegisterDeviceToken"), (std::vector<std::string>{R"(["ab01"])"}));
        if (c.aliasCall) {
            EXPECT_EQ(PushCalls("SetAlias"),
                      (std::vector<std::string>{"[\"" + *c.alias + "\",\"aliasCallBack:tags:alias:\"]"}));
            // The answer is not looked at: a constant line, whatever the result.
            EXPECT_TRUE(console.Contains(hr::AliasCallbackLogLine));
        } else {
            EXPECT_TRUE(PushCalls("SetAlias").empty());
        }
    }
}

TEST_F(AppDelegateTest, ReceivedNotificationGoesToThePushLibraryAlone) {
    StoreConfiguration();
    Launch();
    // The whole screen description is compared, so an alert or message that appeared would fail
    // the test as well as a new screen.
    const auto screenBefore = Screen();
    platform::PushService::Current().DeliverRemoteNotification(
        platform::Dictionary::parse(R"({"aps":{"alert":"Hello"}})"));
    driver().Settle();
    EXPECT_EQ(PushCalls("HandleRemoteNotification"),
              (std::vector<std::string>{R"([{"aps":{"alert":"Hello"}}])"}));
    EXPECT_EQ(Screen(), screenBefore);
}

TEST_F(AppDelegateTest, DidLoginWritesItsConsoleLine) {
    Launch();
    // Created after Launch, so that lines written during the start are not collected.
    ConsoleLines console;
    App().PerformSelector(hr::DidLoginSelector, {});
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{hr::DidLoginLogLine}));
}

}  // namespace
}  // namespace apptest
