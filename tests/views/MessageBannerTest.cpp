/*
 * Checks the helper that tells the person about a result, as a banner on newer systems and as a
 * plain toast on older ones. Each test sets the system version where it matters, calls Show, and
 * reads the outcome from the shared banner manager or through the driver. Time passes only when a
 * test advances the loop, so durations are checked to the millisecond without waiting.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIDevice.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIMessageBannerManager.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"
#include "views/MessageBanner.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Members are built in the order they are declared, so the environment stands before the window is
// created. The window is made key and visible before a test body runs; the toast of older systems
// is added to it.
class MessageBannerTest : public ::testing::Test {
  protected:
    MessageBannerTest() { window->MakeKeyAndVisible(); }

    testsupport::TestEnvironment test;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRect(0, 0, 320, 480));
    UIDriver driver;
};

}  // namespace

TEST_F(MessageBannerTest, BannersNeedSystemSevenOrLater) {
    // "10.2" guards against comparing versions as text, where it would sort before "7". A version
    // without a minor part, "7", counts as 7.0.
    const std::pair<const char*, bool> cases[] = {{"6.1.3", false}, {"6.9", false}, {"7.0", true},
                                                  {"7", true},      {"8.4", true},  {"10.2", true}};
    for (const auto& [version, supported] : cases) {
        UIDevice::CurrentDevice()->SetSystemVersion(version);
        EXPECT_EQ(hr::MessageBanner::IsBannerSupported(), supported) << version;
    }
}

TEST_F(MessageBannerTest, ShowsTheTitleTextAndKindForThreeSeconds) {
    const std::pair<std::int32_t, UIMessageBannerKind> kinds[] = {{0, UIMessageBannerKind::Error},
                                                                  {1, UIMessageBannerKind::Success},
                                                                  {2, UIMessageBannerKind::Information}};
    for (const auto& [kind, expected] : kinds) {
        hr::MessageBanner::Show("Error", "The request failed.", kind);
        const auto banners = UIMessageBannerManager::SharedInstance().Banners();
        // The clock does not move between the rounds, so a single banner here also shows that each
        // call replaced the one before.
        ASSERT_EQ(banners.size(), 1u);
        EXPECT_EQ(banners.front()->Title(), "Error");
        EXPECT_EQ(banners.front()->Text(), "The request failed.");
        EXPECT_EQ(banners.front()->Kind(), expected);
    }
    // The last round showed kind 2, hence the information banner with its full time left.
    EXPECT_NE(driver.DescribeScreen().find(
                  "banner \"The request failed.\" title \"Error\", 3 s left (information)"),
              std::string::npos)
        << driver.DescribeScreen();
    test.Loop().Advance(2999ms);
    EXPECT_EQ(driver.TransientMessages(), std::vector<std::string>{"The request failed."});
    // 2999 + 1 = 3000 ms: the banner goes exactly at its third second.
    test.Loop().Advance(1ms);
    EXPECT_TRUE(driver.TransientMessages().empty());
}

TEST_F(MessageBannerTest, ASecondBannerHidesTheFirst) {
    hr::MessageBanner::Show("Error", "No network connection.", 0);
    test.Loop().Advance(1s);
    hr::MessageBanner::Show("Success", "Saved.", 1);
    EXPECT_EQ(driver.TransientMessages(), std::vector<std::string>{"Saved."});
    // The second stands its full time from its own start.
    test.Loop().Advance(2999ms);
    // The clock now stands at 1000 + 2999 = 3999 ms, past the 3000 ms at which the first banner
    // would have ended. Its timer must therefore not take the second one away.
    EXPECT_EQ(driver.TransientMessages(), std::vector<std::string>{"Saved."});
}

TEST_F(MessageBannerTest, BeforeSystemSevenOnlyTheTextShowsAsABottomToastForFiveSeconds) {
    // The version has to be set before Show, which picks banner or toast by it.
    UIDevice::CurrentDevice()->SetSystemVersion("6.1");
    hr::MessageBanner::Show("Error", "The request failed.", 0);

    EXPECT_TRUE(UIMessageBannerManager::SharedInstance().Banners().empty());
    EXPECT_EQ(driver.TransientMessages(), std::vector<std::string>{"The request failed."});
    const auto screen = driver.DescribeScreen();
    EXPECT_NE(screen.find("toast \"The request failed.\" 5 s left"), std::string::npos) << screen;
    // A toast has no place for the title, so the word must not turn up anywhere on the screen.
    EXPECT_EQ(screen.find("Error"), std::string::npos) << screen;
    // The toast was added last, which makes it the topmost subview.
    const auto toast = window->Subviews().back();
    // The centre lies 35 points above the lower edge of the 480-point window.
    EXPECT_EQ(toast->Center().Y, 445);
    test.Loop().Advance(4999ms);
    EXPECT_EQ(driver.TransientMessages().size(), 1u);
    test.Loop().Advance(1ms);
    EXPECT_TRUE(driver.TransientMessages().empty());
}
