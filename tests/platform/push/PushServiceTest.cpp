/*
 * Checks both directions of the push layer: calls the application makes through the static
 * APService functions, and answers, tokens and notifications that come back to it. The static
 * functions take no environment, so a fixture is built before they are used, and its PushService
 * then holds the record of the calls. Alias answers and deliveries are queued to the main loop
 * whichever thread asked for them, which is why the tests run the loop before checking what
 * arrived. The configuration is read from the bundle folder during set-up, not when the service is
 * created.
 */
#include <gtest/gtest.h>

#include <any>
#include <thread>

#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/core/NSObject.h"
#include "platform/push/APService.h"
#include "platform/push/PushService.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// An environment over a chosen bundle folder.
struct PushFixture {
    // Declared before the environment, so it is destroyed after it and the environment ends while
    // its data folder object still exists.
    testsupport::TempFolder data;
    std::unique_ptr<Environment> env;
    explicit PushFixture(const std::filesystem::path& bundle = HR_RESOURCES_BUNDLE) {
        Environment::Options options;
        options.dataFolder = data.Path();
        options.bundleFolder = bundle;
        options.virtualClock = true;
        env = std::make_unique<Environment>(options);
    }
    PushService& Push() { return env->Service<PushService>(); }
    RunLoop& Loop() { return env->MainLoop(); }
};

// The starting values differ from a successful answer: result 0 and an empty tag set can then only
// have been written by the callback.
struct AliasAnswer {
    int result = -1;
    std::set<std::string> tags{"unset"};
    std::string alias;
    std::thread::id thread;
    int calls = 0;
};

// The exported function refers to the caller's answer, which must outlive the receiver and any
// alias answer still queued for it.
std::shared_ptr<NSObject> AliasReceiver(AliasAnswer& answer) {
    auto object = std::make_shared<NSObject>();
    object->ExportSelector("aliasCallBack:tags:alias:", [&answer](const NSObject::SelectorArgs& args) {
        // The arguments arrive by position, and any_cast needs the exact stored type. A string
        // literal in place of a std::string, for example, would throw bad_any_cast.
        answer.result = std::any_cast<int>(args.at(0));
        answer.tags = std::any_cast<std::set<std::string>>(args.at(1));
        answer.alias = std::any_cast<std::string>(args.at(2));
        answer.thread = std::this_thread::get_id();
        ++answer.calls;
    });
    return object;
}

}  // namespace

TEST(PushServiceTest, RecordsEveryCallWithItsArguments) {
    PushFixture test;
    const auto launch = Dictionary::parse(R"({"remoteNotification": {"aps": {"alert": "hi"}, "id": 7}})");
    APService::RegisterForRemoteNotificationTypes(
        RemoteNotificationTypeBadge | RemoteNotificationTypeSound | RemoteNotificationTypeAlert, {});
    APService::SetupWithOption(nullptr);
    APService::SetupWithOption(&launch);
    APService::ResetBadge();
    // Recorded as two lower-case hex digits a byte with leading zeros kept, so 0x00 and 0x1f begin
    // the text with 001f.
    APService::RegisterDeviceToken({0x00, 0x1f, 0xab, 0xff});
    APService::SetAlias("E1001", "aliasCallBack:tags:alias:", nullptr);
    APService::HandleRemoteNotification(Dictionary::parse(R"({"aps": {"badge": 1}})"));
    // The tags come back sorted in the record, so the order in which they are given here does not
    // matter.
    APService::RegisterForRemoteNotificationTypes(2, {"b", "a"});
    // Each record pairs the function's name with its arguments as a JSON array. The three
    // notification types combine to 7, and an absent launch dictionary is written as null. The
    // alias receiver is left out of its record.
    const std::vector<PushCall> expected{
        {"RegisterForRemoteNotificationTypes", "[7,[]]"},
        {"SetupWithOption", "[null]"},
        {"SetupWithOption", R"([{"remoteNotification":{"aps":{"alert":"hi"},"id":7}}])"},
        {"ResetBadge", "[]"},
        {"RegisterDeviceToken", R"(["001fabff"])"},
        {"SetAlias", R"(["E1001","aliasCallBack:tags:alias:"])"},
        {"HandleRemoteNotification", R"([{"aps":{"badge":1}}])"},
        {"RegisterForRemoteNotificationTypes", R"([2,["a","b"]])"},
    };
    EXPECT_EQ(test.Push().Calls(), expected);
    test.Loop().RunPending();  // a null alias object gets no answer
}

TEST(PushServiceTest, SetUpReadsTheBundleConfiguration) {
    PushFixture shipped;
    EXPECT_EQ(shipped.Push().Configuration(), std::nullopt);
    APService::SetupWithOption(nullptr);
    EXPECT_EQ(shipped.Push().Configuration(), (PushConfiguration{"demo-app-key", "demo", false}));

    testsupport::TempFolder bundle;
    File::WriteAtomic(bundle.Path() / "PushConfig.plist", std::string_view(R"(<plist><dict>
        <key>APP_KEY</key><string>k-123</string><key>CHANNEL</key><string>store</string>
        <key>APS_FOR_PRODUCTION</key><true/></dict></plist>)"));
    PushFixture production(bundle.Path());
    // Two environments are alive here, so the call goes to this fixture's own service rather than
    // through the static functions.
    production.Push().SetupWithOption(nullptr);
    EXPECT_EQ(production.Push().Configuration(), (PushConfiguration{"k-123", "store", true}));

    std::vector<std::string> lines;
    // The observer refers to the local vector and has to be removed before that vector goes out of
    // scope.
    Console::SetObserver([&](const std::string& line) { lines.push_back(line); });
    // The first text is a proper plist without APP_KEY, the second no plist at all. Both leave the
    // configuration unset instead of half filled.
    for (const char* content :
         {"<plist><dict><key>CHANNEL</key><string>x</string></dict></plist>", "not a plist"}) {
        testsupport::TempFolder broken;
        File::WriteAtomic(broken.Path() / "PushConfig.plist", std::string_view(content));
        PushFixture fixture(broken.Path());
        fixture.Push().SetupWithOption(nullptr);
        EXPECT_EQ(fixture.Push().Configuration(), std::nullopt) << content;
    }
    testsupport::TempFolder empty;
    PushFixture missing(empty.Path());
    missing.Push().SetupWithOption(nullptr);
    EXPECT_EQ(missing.Push().Configuration(), std::nullopt);
    Console::SetObserver({});
    // One line for each unusable bundle: two with bad content and one without the file.
    EXPECT_EQ(lines.size(), 3u);
}

TEST(PushServiceTest, AliasIsAnsweredLaterOnTheMainLoop) {
    PushFixture test;
    AliasAnswer answer;
    auto receiver = AliasReceiver(answer);
    std::thread caller([&] { APService::SetAlias("E1001", "aliasCallBack:tags:alias:", receiver); });
    // Joined before the check, so the call has certainly returned and a count of 0 cannot be a
    // matter of timing.
    caller.join();
    EXPECT_EQ(answer.calls, 0) << "never inside the call";
    test.Loop().RunPending();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.result, 0);
    EXPECT_TRUE(answer.tags.empty());
    EXPECT_EQ(answer.alias, "E1001");
    EXPECT_EQ(answer.thread, std::this_thread::get_id());

    test.Push().SetForcedAliasResult(6002);
    APService::SetAlias("E1002", "aliasCallBack:tags:alias:", receiver);
    // Lifted before the loop runs, yet the answer still carries 6002: the result is fixed when
    // SetAlias is called, not when the answer is delivered.
    test.Push().SetForcedAliasResult(std::nullopt);
    test.Loop().RunPending();
    EXPECT_EQ(answer.calls, 2);
    EXPECT_EQ(answer.result, 6002);
    EXPECT_EQ(answer.alias, "E1002");

    // An object without the selector is not called, and nothing escapes the loop.
    std::vector<std::string> lines;
    Console::SetObserver([&](const std::string& line) { lines.push_back(line); });
    // The receiver exports another selector, so this answer ends as a single console line and the
    // count stays at 2.
    APService::SetAlias("E1003", "otherSelector:", receiver);
    EXPECT_NO_THROW(test.Loop().RunPending());
    Console::SetObserver({});
    EXPECT_EQ(answer.calls, 2);
    EXPECT_EQ(lines.size(), 1u);
}

TEST(PushServiceTest, TokensAndNotificationsReachTheHandlersOnTheMainLoop) {
    PushFixture test;
    auto& push = test.Push();
    // This token is lost, not kept for later: after a handler is set, the list below holds just
    // the bytes de ad.
    push.DeliverDeviceToken({1, 2, 3});  // no handler yet: dropped
    test.Loop().RunPending();

    std::vector<std::vector<std::uint8_t>> tokens;
    std::vector<Dictionary> notifications;
    std::vector<std::thread::id> threads;
    push.SetDeviceTokenHandler([&](const std::vector<std::uint8_t>& token) {
        tokens.push_back(token);
        threads.push_back(std::this_thread::get_id());
    });
    push.SetNotificationHandler([&](const Dictionary& userInfo) {
        notifications.push_back(userInfo);
        threads.push_back(std::this_thread::get_id());
    });
    std::thread system([&] {
        push.DeliverDeviceToken({0xde, 0xad});
        push.DeliverRemoteNotification(Dictionary::parse(R"({"aps": {"alert": "approve"}})"));
    });
    // Both deliveries are queued once the thread has ended, so the empty list that follows proves
    // that posting alone calls no handler.
    system.join();
    EXPECT_TRUE(tokens.empty());
    // The notification was posted after the token, so its arrival implies that the token has been
    // handled as well.
    ASSERT_TRUE(test.Loop().RunUntil([&] { return notifications.size() == 1; }, 10s));
    EXPECT_EQ(tokens, (std::vector<std::vector<std::uint8_t>>{{0xde, 0xad}}));
    EXPECT_EQ(notifications[0]["aps"]["alert"], "approve");
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(push.Calls().empty()) << "deliveries are not calls of the application";
}

TEST(PushServiceTest, EachStartHasItsOwnService) {
    testsupport::TestEnvironment test;
    APService::ResetBadge();
    EXPECT_EQ(PushService::Current().Calls().size(), 1u);
    // The restart brings a new service with an empty record; the call logged before it is not
    // carried over.
    test.Restart();
    EXPECT_TRUE(PushService::Current().Calls().empty());
}
