/*
 * Exercises message banners in the window on show: how long they stand, how they go by time, tap
 * or HideAll, and how tall they get. The fixture settles an empty root screen first, so one
 * remaining window subview means that no banner view is left. Time moves by advancing the test
 * loop, and the dismissal callbacks are counted to prove that they run once. The last two tests do
 * without the fixture: one has no window, the other checks the wording of the time left.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIDriver.h"
#include "platform/ui/UIMessageBannerManager.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

class MessageBannerManagerTest : public ::testing::Test {
  protected:
    MessageBannerManagerTest() {
        window->SetRootViewController(std::make_shared<UIViewController>());
        window->MakeKeyAndVisible();
        driver.Settle();
    }

    // Declared first, so the environment exists before the window and driver are built and before
    // the shared manager is fetched.
    testsupport::TestEnvironment test;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRect(0, 0, 320, 480));
    UIDriver driver;
    UIMessageBannerManager& banners = UIMessageBannerManager::SharedInstance();
};

}  // namespace

TEST_F(MessageBannerManagerTest, ABannerStandsAboveTheScreenForItsDefaultTimeThenFades) {
    int dismissed = 0;
    banners.ShowMessage("Error", "The request failed.", UIMessageBannerKind::Error, std::nullopt,
                        [&] { ++dismissed; });
    ASSERT_EQ(banners.Banners().size(), 1u);
    const auto banner = banners.Banners().front();
    EXPECT_EQ(window->Subviews().back(), banner);
    EXPECT_EQ(banner->Frame().Origin, CGPoint(0, 0));
    EXPECT_EQ(banner->Frame().Width(), 320);
    EXPECT_EQ(banner->BackgroundColor(), UIMessageBannerView::ColorOfKind(UIMessageBannerKind::Error));
    EXPECT_EQ(banner->TitleLabel()->Superview(), banner);
    EXPECT_EQ(banner->TextLabel()->Superview(), banner);

    const auto screen = driver.DescribeScreen();
    EXPECT_NE(screen.find("banner \"The request failed.\" title \"Error\", 3 s left (error)\n"),
              std::string::npos)
        << screen;
    // Of the 3 s, 0.5 s remain, which is printed as 1 s because the time is rounded up.
    test.Loop().Advance(2500ms);
    EXPECT_NE(driver.DescribeScreen().find("1 s left"), std::string::npos);
    // This completes the 3 s. The banner leaves the manager's list and its callback runs now,
    // while the view stays in the window for the fade.
    test.Loop().Advance(500ms);
    EXPECT_TRUE(driver.TransientMessages().empty());
    EXPECT_TRUE(banners.Banners().empty());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(banner->Superview(), window);  // fading
    test.Loop().Advance(200ms);
    EXPECT_EQ(banner->Superview(), nullptr);
    // Still 1: the end of the fade must not report the dismissal again.
    EXPECT_EQ(dismissed, 1);
}

TEST_F(MessageBannerManagerTest, ATapDismissesTheBannerAtOnceAfterItsTapCallback) {
    std::vector<std::string> heard;
    // The dismissal callback is passed before the tap callback, but a tap has to run them the
    // other way round.
    banners.ShowMessage(
        "Saved", "Your photo was saved.", UIMessageBannerKind::Success, 10.0,
        [&] { heard.push_back("dismissed"); }, [&] { heard.push_back("tapped"); });
    driver.Tap("Your photo was saved.");
    EXPECT_EQ(heard, (std::vector<std::string>{"tapped", "dismissed"}));
    EXPECT_TRUE(banners.Banners().empty());
    EXPECT_EQ(window->Subviews().size(), 1u);
    // Goes past the banner's own 10 s, so a timer still running after the tap would add a third
    // entry.
    test.Loop().Advance(20s);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(MessageBannerManagerTest, HideAllTakesEveryBannerAwayAtOnce) {
    int dismissed = 0;
    banners.ShowMessage("A", "first", UIMessageBannerKind::Information, 5.0, [&] { ++dismissed; });
    banners.ShowMessage("B", "second", UIMessageBannerKind::Success, 1.0, [&] { ++dismissed; });
    EXPECT_EQ(driver.TransientMessages(), (std::vector<std::string>{"first", "second"}));
    banners.HideAll();
    EXPECT_TRUE(driver.TransientMessages().empty());
    EXPECT_EQ(window->Subviews().size(), 1u);
    EXPECT_EQ(dismissed, 2);
    // Outlasts both the 5 s and the 1 s banner; the count stays at 2 if HideAll also ended their
    // timers.
    test.Loop().Advance(10s);
    EXPECT_EQ(dismissed, 2);
    // With no banner left, a repeated call must not fail.
    banners.HideAll();
}

TEST_F(MessageBannerManagerTest, ALongTextMakesTheBannerTaller) {
    banners.ShowMessage("Error", std::string(200, 'x'), UIMessageBannerKind::Error);
    banners.ShowMessage("Error", "short", UIMessageBannerKind::Error);
    const auto shown = banners.Banners();
    EXPECT_GT(shown[0]->Frame().Height(), UIMessageBannerView::MinimumHeight);
    EXPECT_EQ(shown[1]->Frame().Height(), UIMessageBannerView::MinimumHeight);
}

TEST(MessageBannerManagerWithoutWindowTest, ShowsNothingWhenNoWindowIsOnShow) {
    testsupport::TestEnvironment test;
    auto& banners = UIMessageBannerManager::SharedInstance();
    banners.ShowMessage("Error", "Nowhere", UIMessageBannerKind::Error);
    EXPECT_TRUE(banners.Banners().empty());
    // The message is dropped, not kept for a later window, and leaves no timer behind.
    EXPECT_EQ(test.Loop().TimerCount(), 0u);
}

TEST(ViewDescriptionTest, TimeLeftIsInWholeSecondsRoundedUp) {
    // A message still standing never reads 0 s.
    const std::pair<Duration, const char*> cases[] = {{3s, "3 s left"},   {2500ms, "3 s left"},
                                                      {1ms, "1 s left"},  {1230ms, "2 s left"},
                                                      {0ms, "0 s left"},  {-5s, "0 s left"}};
    // 1230 ms gives 2 because a started second counts in full, and -5 s is held at 0 instead of
    // printing a negative number.
    for (const auto& [left, text] : cases) EXPECT_EQ(UIViewDescription::TimeLeft(left), text);
}
