/*
 * Checks the card that covers the screen with the result of a punch. After a success it goes away
 * by itself or at a touch; after a failure it stays with a retry button until its owner acts. The
 * fixture puts an unshown card on a visible screen, and the tests call Show, move the clock and
 * look at the card's alpha and superview.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"
#include "views/ShowPunchInfoView.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

struct ShowPunchInfoViewTest : testing::Test {
    testsupport::TestEnvironment test;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIViewController> screen = std::make_shared<UIViewController>();
    std::shared_ptr<hr::ShowPunchInfoView> card = std::make_shared<hr::ShowPunchInfoView>();
    UIDriver driver;

    ShowPunchInfoViewTest() {
        window->SetRootViewController(screen);
        window->MakeKeyAndVisible();
        screen->View()->AddSubview(card);
        driver.Settle();
    }
    // Settles after moving the clock, so that work the timers set off is done before a test looks.
    void Advance(std::chrono::milliseconds by) {
        test.Loop().Advance(by);
        driver.Settle();
    }
    // A fading card is still attached but already has alpha 0, so it counts as gone. Hidden is not
    // looked at here.
    bool OnScreen() const { return card->Superview() != nullptr && card->Alpha() > 0; }
};

}  // namespace

TEST_F(ShowPunchInfoViewTest, BuiltHiddenShownOverTheScreen) {
    EXPECT_TRUE(card->Hidden());
    card->Show(false);
    EXPECT_FALSE(card->Hidden());
    EXPECT_EQ(card->Frame(), UIScreen::MainScreen()->Bounds());
    EXPECT_EQ(card->BackgroundColor(), UIColor::FromRGB(229, 229, 229));
    // The last subview lies on top, so nothing in the card covers the retry button.
    EXPECT_EQ(card->Subviews().back(), card->RetryButton);
    EXPECT_EQ(card->RetryButton->Frame(), CGRect(20, 280, 280, 40));
}

TEST_F(ShowPunchInfoViewTest, SuccessHidesItselfAfterSixSeconds) {
    card->Show(true);
    EXPECT_TRUE(card->RetryButton->Hidden());
    EXPECT_TRUE(card->FailureImageView->Hidden());
    EXPECT_FALSE(card->SuccessImageView->Hidden());
    Advance(5900ms);
    EXPECT_TRUE(OnScreen());
    // 5900 + 100 = 6000 ms. The alpha drops to 0 at once, while the card stays attached until the
    // fade ends and is removed within the next 500 ms.
    Advance(100ms);
    EXPECT_EQ(card->Alpha(), 0);
    EXPECT_NE(card->Superview(), nullptr);  // fading
    Advance(500ms);
    EXPECT_EQ(card->Superview(), nullptr);
}

TEST_F(ShowPunchInfoViewTest, SuccessHidesAtTheFirstTouchAndTheTimerChangesNothingLater) {
    card->Show(true);
    Advance(2s);
    driver.Tap(card);
    Advance(500ms);
    EXPECT_EQ(card->Superview(), nullptr);
    // 2 s + 0.5 s + 4 s = 6.5 s, beyond the sixth second at which the timer set by Show would fire
    // on a card already removed.
    Advance(4s);
    EXPECT_EQ(card->Superview(), nullptr);
}

TEST_F(ShowPunchInfoViewTest, FailureStaysUntilTheOwnerActsAndSuccessReplacesIt) {
    card->Show(false);
    EXPECT_FALSE(card->RetryButton->Hidden());
    EXPECT_FALSE(card->FailureImageView->Hidden());
    EXPECT_TRUE(card->SuccessImageView->Hidden());
    driver.Tap(card);  // beside the button
    // Ten times the delay of a success, to show that neither the touch nor a timer closes a
    // failure.
    Advance(60s);
    EXPECT_TRUE(OnScreen());

    // The same card is shown again without being added anew, so Show has to undo the failure's
    // state as well as set its own.
    card->Show(true);
    EXPECT_TRUE(card->RetryButton->Hidden());
    EXPECT_FALSE(card->SuccessImageView->Hidden());
    // Six seconds on show and 500 ms for the fade, counted from the second Show.
    Advance(6500ms);
    EXPECT_FALSE(OnScreen());
}
