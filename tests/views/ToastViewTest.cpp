/*
 * Checks the toast, a short text in a dark bubble that is placed by gravity and offsets and fades
 * after its time or at a touch. A test makes a toast, sets its place if needed, calls Show, then
 * inspects the button that serves as the bubble and the label inside it. The loop's clock is moved
 * by hand, so the moment of fading is exact. The driver lists a message only while its bubble is
 * showing.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"
#include "views/ToastView.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// The window is key and visible before each test, because Show adds the bubble to it; its 320 x
// 480 size underlies the expected centres.
class ToastViewTest : public ::testing::Test {
  protected:
    ToastViewTest() { window->MakeKeyAndVisible(); }

    testsupport::TestEnvironment test;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRect(0, 0, 320, 480));
    UIDriver driver;
};

// Finds the label that carries the toast's text. A button also has a title label of its own, which
// is skipped, and null comes back if there is no other.
std::shared_ptr<UILabel> LabelOf(const UIButton& button) {
    for (const auto& subview : button.Subviews())
        if (auto label = std::dynamic_pointer_cast<UILabel>(subview); label && label != button.TitleLabel())
            return label;
    return nullptr;
}

}  // namespace

TEST_F(ToastViewTest, StandsWhereItsGravityAndOffsetsSay) {
    struct Case {
        std::int32_t gravity;
        std::int32_t left, top;
        CGPoint position;
        CGPoint center;
    };
    // Without offsets the middle is (160, 240), so a top offset of 10 gives 250. The bottom case
    // works from 435, 45 points above the lower edge, and 435 + 10 = 445. For 3 and -1 the offsets
    // are added to the position: (50 + 5, 60 + 10) = (55, 70).
    const Case cases[] = {
        {1, 0, 10, {}, {160, 445}},      // bottom, as the screens show input problems
        {2, 0, 10, {}, {160, 250}},      // centre, as a failed lookup shows
        {0, 0, 0, {}, {160, 45}},        // top
        {0, -20, 5, {}, {140, 50}},      // offsets add to the centre
        {3, 5, 10, {50, 60}, {55, 70}},  // no gravity: the explicit position
        {-1, 0, 0, {70, 80}, {70, 80}},
    };
    for (const auto& c : cases) {
        auto toast = std::make_shared<hr::ToastView>("Hello", 5000);
        toast->SetPosition(c.position);
        // SetGravity returns the toast itself, which allows the chained Show in the tests below.
        EXPECT_EQ(toast->SetGravity(static_cast<hr::ToastGravity>(c.gravity), c.left, c.top), toast);
        toast->Show();
        // The button can be read only after Show; before that it is null.
        EXPECT_EQ(toast->Button()->Center(), c.center) << "gravity " << c.gravity;
    }
}

TEST_F(ToastViewTest, ABubbleIsTenPointsLargerThanItsOneLineTextWhichItCentres) {
    auto toast = std::make_shared<hr::ToastView>("Enter your user name", 5000);
    toast->SetGravity(hr::ToastGravity::Bottom, 0, 10)->Show();

    const auto& button = toast->Button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ButtonType(), UIButtonType::Custom);
    // 20 characters of 8 points, one line of 20 points, at 16 points.
    EXPECT_EQ(button->Frame().Size, CGSize(170, 30));
    EXPECT_EQ(button->BackgroundColor(), UIColor(0, 0, 0, 0.7));
    EXPECT_EQ(button->Layer()->CornerRadius(), 4);
    EXPECT_EQ(window->Subviews().back(), button);

    auto label = LabelOf(*button);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "Enter your user name");
    // The label is 5 points larger than the 160 x 20 text and the bubble 10, so the label sits
    // (170 - 165) / 2 = 2.5 points in from each edge.
    EXPECT_EQ(label->Frame(), CGRect(2.5, 2.5, 165, 25));
    EXPECT_EQ(label->Font(), UIFont::SystemFontOfSize(16));
    EXPECT_EQ(label->TextColor(), UIColor::White());
    // Zero means no limit on the number of lines, so a long text may wrap.
    EXPECT_EQ(label->Lines(), 0);
    EXPECT_EQ(label->ShadowColor(), UIColor::DarkGray());
    EXPECT_EQ(label->ShadowOffset(), CGSize(1, 1));
}

TEST_F(ToastViewTest, ALongTextWrapsWithin280PointsAndIsCutAfter60) {
    // 140 characters of 8 points make 1120 points, at least four lines of 280, so this text
    // exceeds the height limit.
    const std::string text =
        "The service address could not be found for the code you entered, please check the code "
        "with your administrator and try once more later today";
    auto toast = std::make_shared<hr::ToastView>(text, 5000);
    toast->Show();
    const CGSize size = toast->Button()->Frame().Size;
    EXPECT_LE(size.Width, 290);
    // The upper bound is 280 + 10. The lower one shows that the text wraps near the full width and
    // not early.
    EXPECT_GT(size.Width, 250);
    EXPECT_EQ(size.Height, 70);  // three lines of 20 points fit in 60
    // The label again adds 5 to the text's height, 60 + 5, where the bubble adds 10.
    EXPECT_EQ(LabelOf(*toast->Button())->Frame().Height(), 65);
}

TEST_F(ToastViewTest, WithTheDefaultsItStandsInTheMiddleForHalfASecond) {
    // The duration is given in milliseconds; the settings convert it, 500 to 0.5 s.
    auto toast = std::make_shared<hr::ToastView>("Saved", 500);
    EXPECT_EQ(toast->Settings().Gravity, hr::ToastGravity::Center);
    EXPECT_DOUBLE_EQ(toast->Settings().DurationSeconds(), 0.5);
    toast->Show();
    toast.reset();  // its timer keeps it

    EXPECT_EQ(driver.TransientMessages(), std::vector<std::string>{"Saved"});
    // The toast can no longer be asked for its button, so the bubble is fetched from the window as
    // its topmost subview.
    auto button = std::dynamic_pointer_cast<UIButton>(window->Subviews().back());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Center(), CGPoint(160, 240));
    test.Loop().Advance(499ms);
    EXPECT_EQ(button->Alpha(), 1);
    test.Loop().Advance(1ms);
    // Alpha is the target value and drops to 0 as soon as the fade starts; PresentationAlpha below
    // is what is seen on the way there.
    EXPECT_EQ(button->Alpha(), 0);
    EXPECT_TRUE(driver.TransientMessages().empty());
    // The fade takes the default animation time; the bubble stays, invisible.
    test.Loop().Advance(100ms);
    // After 100 ms the fade is half done, which fits a default animation time of 200 ms.
    EXPECT_DOUBLE_EQ(button->PresentationAlpha(), 0.5);
    test.Loop().Advance(1s);
    // Running out hides the bubble but does not detach it; Remove does that.
    EXPECT_EQ(button->Superview(), window);
}

TEST_F(ToastViewTest, ATouchFadesItBeforeItsTimeAndTheTimerChangesNothingLater) {
    auto toast = std::make_shared<hr::ToastView>("Enter your password", 5000);
    toast->SetGravity(hr::ToastGravity::Bottom, 0, 10)->Show();
    EXPECT_NE(driver.DescribeScreen().find("toast \"Enter your password\" 5 s left\n"), std::string::npos);
    test.Loop().Advance(1500ms);
    // 5 - 1.5 = 3.5 seconds remain, which the description gives as 4.
    EXPECT_NE(driver.DescribeScreen().find("toast \"Enter your password\" 4 s left\n"), std::string::npos);

    driver.Tap("Enter your password");
    const auto& button = toast->Button();
    EXPECT_EQ(button->Alpha(), 0);
    EXPECT_TRUE(driver.TransientMessages().empty());
    // Ten seconds cover both the rest of the fade and the original end at 5 s, so a late timer
    // would show its effect here.
    test.Loop().Advance(10s);
    EXPECT_EQ(button->Alpha(), 0);
    EXPECT_DOUBLE_EQ(button->PresentationAlpha(), 0);
    // No timer may stay behind on the loop once the toast is over.
    EXPECT_EQ(test.Loop().TimerCount(), 0u);
}

TEST_F(ToastViewTest, ToastsAreNotQueuedTheNewerStandsAboveTheOlder) {
    auto first = std::make_shared<hr::ToastView>("First", 5000);
    first->SetGravity(hr::ToastGravity::Bottom, 0, 10)->Show();
    auto second = std::make_shared<hr::ToastView>("Second", 5000);
    second->SetGravity(hr::ToastGravity::Bottom, 0, 10)->Show();

    // Equal gravity and offsets put both bubbles at the same spot, so the newer covers the older
    // while both run their own time.
    EXPECT_EQ(first->Button()->Center(), second->Button()->Center());
    EXPECT_EQ(window->Subviews().back(), second->Button());
    EXPECT_EQ(driver.TransientMessages(), (std::vector<std::string>{"First", "Second"}));
}

TEST_F(ToastViewTest, HidingOrRemovingBeforeShowDoesNothingAndRemoveTakesTheBubbleAway) {
    auto toast = std::make_shared<hr::ToastView>("Gone", 5000);
    // Neither call has a bubble to work on yet, and both must accept that without creating one.
    toast->Hide();
    toast->Remove();
    EXPECT_EQ(toast->Button(), nullptr);
    toast->Show();
    toast->Remove();
    // Remove detaches the bubble at once, without a fade, yet the toast still returns its button.
    EXPECT_EQ(toast->Button()->Superview(), nullptr);
    EXPECT_TRUE(driver.TransientMessages().empty());
}
