/*
 * Tests the loading overlay's contents, its resizing with a parent, and its life on screen from
 * covering a window to fading out. The first two tests inspect the view objects directly. The last
 * one goes through the UI driver, which sees and taps what a user could, and steps the virtual
 * clock to check both sides of the fade's end.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"
#include "views/LoadingOverlay.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Searches the whole subtree, so a label nested inside another subview is found too.
bool HasLabel(const UIView& view) {
    for (const auto& subview : view.Subviews())
        if (std::dynamic_pointer_cast<UILabel>(subview) || HasLabel(*subview)) return true;
    return false;
}

}  // namespace

TEST(LoadingOverlayTest, HoldsOnlyACentredBlackSpinnerAndKeepsTheTextOffScreen) {
    testsupport::TestEnvironment test;
    auto overlay = std::make_shared<hr::LoadingOverlay>(CGRect(0, 0, 320, 480), "Loading...");

    EXPECT_EQ(overlay->BackgroundColor(), UIColor::Clear());
    EXPECT_EQ(overlay->AutoresizingMask(), UIViewAutoresizing::FlexibleDimensions);
    ASSERT_EQ(overlay->Subviews().size(), 1u);
    const auto& spinner = overlay->Spinner();
    EXPECT_EQ(overlay->Subviews().front(), spinner);
    EXPECT_EQ(spinner->Style(), UIActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_EQ(spinner->Color(), UIColor::Black());
    EXPECT_TRUE(spinner->IsAnimating());
    EXPECT_FALSE(spinner->Hidden());
    // Centred: (320 - 37) / 2 = 141.5 and (480 - 37) / 2 = 221.5.
    EXPECT_EQ(spinner->Frame(), CGRect(141.5, 221.5, 37, 37));
    EXPECT_EQ(spinner->AutoresizingMask(), UIViewAutoresizing::FlexibleMargins);

    const auto& label = overlay->Label();
    EXPECT_EQ(label->Text(), "Loading...");
    EXPECT_EQ(label->Frame(), CGRect(10, 260, 300, 22));
    EXPECT_EQ(label->TextAlignment(), UITextAlignment::Center);
    EXPECT_EQ(label->AutoresizingMask(), UIViewAutoresizing::FlexibleMargins);
    // The label is created and laid out but belongs to no view, so its text can be read from the
    // object and is never drawn.
    EXPECT_EQ(label->Superview(), nullptr);
    EXPECT_FALSE(HasLabel(*overlay));
}

TEST(LoadingOverlayTest, StaysFullSizeWithTheSpinnerCentredWhenItsSuperviewTurns) {
    testsupport::TestEnvironment test;
    auto parent = std::make_shared<UIView>(CGRect(0, 0, 320, 480));
    auto overlay = std::make_shared<hr::LoadingOverlay>(parent->Bounds(), "Loading...");
    parent->AddSubview(overlay);

    // Only the parent's frame is set; the overlay and spinner must follow through their
    // autoresizing masks. The new centre is 480 / 2 = 240 by 320 / 2 = 160.
    parent->SetFrame({0, 0, 480, 320});
    EXPECT_EQ(overlay->Frame(), CGRect(0, 0, 480, 320));
    EXPECT_EQ(overlay->Spinner()->Center(), CGPoint(240, 160));
}

TEST(LoadingOverlayTest, CoversTheScreenUntilHiddenThenFadesForHalfASecondAndLeaves) {
    testsupport::TestEnvironment test;
    auto window = std::make_shared<UIWindow>(CGRect(0, 0, 320, 480));
    window->MakeKeyAndVisible();
    auto button = std::make_shared<UIButton>(CGRect(20, 200, 280, 44));
    button->SetTitle("Sign in", UIControlState::Normal);
    int taps = 0;
    button->TouchUpInside += [&](const auto&) { ++taps; };
    window->AddSubview(button);
    auto overlay = std::make_shared<hr::LoadingOverlay>(window->Bounds(), "Loading...");
    window->AddSubview(overlay);

    UIDriver driver;
    // A spinner only: the overlay's text is not seen.
    EXPECT_NE(driver.DescribeScreen().find("busy\n"), std::string::npos);
    EXPECT_EQ(driver.DescribeScreen().find("Loading..."), std::string::npos);
    // The button lies under the overlay, so the driver refuses the tap and the handler must not
    // run.
    EXPECT_THROW(driver.Tap("Sign in"), UIDriverError);
    EXPECT_EQ(taps, 0);

    overlay->Hide();
    overlay.reset();  // the fade keeps it alive
    // With the test's own reference gone, the overlay is fetched back from the window, where it
    // was added last and so is at the back of the list.
    auto shown = std::dynamic_pointer_cast<hr::LoadingOverlay>(window->Subviews().back());
    ASSERT_NE(shown, nullptr);
    test.Loop().Advance(250ms);
    // Halfway through the 500 ms fade, 250 / 500 leaves an alpha of 0.5.
    EXPECT_DOUBLE_EQ(shown->PresentationAlpha(), 0.5);
    test.Loop().Advance(249ms);
    // At 499 ms the overlay is still attached; the last millisecond completes the fade and removes
    // it.
    EXPECT_EQ(shown->Superview(), window);
    test.Loop().Advance(1ms);
    EXPECT_EQ(shown->Superview(), nullptr);
    EXPECT_EQ(driver.DescribeScreen().find("busy"), std::string::npos);
    // The same tap that threw before now reaches the button, so nothing of the overlay still
    // blocks touches.
    driver.Tap("Sign in");
    EXPECT_EQ(taps, 1);

    // Hiding a removed overlay again changes nothing.
    shown->Hide();
    // Runs well past a second fade's length, so a late effect of the repeated Hide would show.
    test.Loop().Advance(1s);
    EXPECT_EQ(shown->Superview(), nullptr);
}
