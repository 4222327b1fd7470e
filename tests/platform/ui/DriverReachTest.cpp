/*
 * Tests what the UI driver can reach by name and what it says when it cannot. Buttons, bars,
 * pictures, alerts and scroll views are laid out at known frames, then tapped or scrolled, with
 * counters proving which view got the touch. The error texts and the printed screen are checked
 * too, because the names shown there are the ones that commands accept. Views added later lie
 * above earlier ones, so the order in which a test adds them decides what covers what.
 */
#include <gtest/gtest.h>

#include "platform/graphics/CGImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;

namespace {

// Makes a button that counts its taps. The counter is held by reference and must outlive the
// button; the frame is in the parent's coordinates.
std::shared_ptr<UIButton> Button(UIView& parent, CGRect frame, const std::string& title, int& taps) {
    auto button = std::make_shared<UIButton>(frame);
    button->SetTitle(title, UIControlState::Normal);
    button->TouchUpInside += [&taps](const auto&) { ++taps; };
    parent.AddSubview(button);
    return button;
}

// A bar across the bottom that takes touches, like a tab bar.
std::shared_ptr<UIView> Bar(UIView& parent, CGRect frame) {
    auto bar = std::make_shared<UIView>(frame);
    parent.AddSubview(bar);
    return bar;
}

struct Recorder : UIScrollViewDelegate {
    std::vector<std::string> heard;
    void Scrolled(UIScrollView& view) override {
        // The offset is cut to whole points so the lines compare as plain text.
        heard.push_back("scrolled " + std::to_string(static_cast<int>(view.ContentOffset().Y)));
    }
    void DraggingStarted(UIScrollView&) override { heard.push_back("drag"); }
    void DraggingEnded(UIScrollView&, bool decelerate) override {
        heard.push_back(decelerate ? "lift, decelerating" : "lift");
    }
};

// Returns the driver's message, or an empty string when the action succeeds, so a search for text
// in it then fails. Exceptions of other types pass through and fail the test.
std::string Error(const std::function<void()>& action) {
    try {
        action();
    } catch (const UIDriverError& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(DriverReachTest, TapsWhatShowsOfAControlAndRefusesOnlyWhenNothingShows) {
    testsupport::TestEnvironment test;
    auto window = std::make_shared<UIWindow>(CGRect(0, 0, 320, 480));
    window->MakeKeyAndVisible();
    int partly = 0, under = 0, offScreen = 0, corner = 0;
    // Centre under the bar, top strip free; wholly under the bar; half below the screen.
    Button(*window, {20, 400, 80, 60}, "Partly", partly);
    // Spans 440 to 470 and so lies wholly inside the bar from 430 to 480. "Partly" spans 400 to
    // 460 and keeps its top 30 points free.
    Button(*window, {120, 440, 80, 30}, "Under", under);
    Button(*window, {220, 450, 80, 60}, "Off", offScreen);
    // Covered everywhere but its top-left corner.
    Button(*window, {20, 100, 100, 100}, "Corner", corner);
    Bar(*window, {0, 430, 320, 50});
    Bar(*window, {30, 100, 90, 100});
    // With the bar before it, this leaves the button a free square of 10 by 10 points, from (20,
    // 100) to (30, 110). The tap has to find that spot, as the centre is covered.
    Bar(*window, {20, 110, 10, 90});

    UIDriver driver;
    driver.Tap("Partly");
    driver.Tap("Corner");
    EXPECT_EQ(partly, 1);
    EXPECT_EQ(corner, 1);
    EXPECT_NE(Error([&] { driver.Tap("Under"); }).find("cannot be tapped: covered by"), std::string::npos);
    // The part of the button on the screen, 450 to 480, is under the bar and the rest is below the
    // edge, so neither half can be touched.
    EXPECT_NE(Error([&] { driver.Tap("Off"); }).find("cannot be tapped"), std::string::npos);
    EXPECT_EQ(under + offScreen, 0);
}

TEST(DriverReachTest, NamesMatchExactlyFirstThenIgnoringCaseAndImagesByFileName) {
    testsupport::TestEnvironment test;
    auto window = std::make_shared<UIWindow>(CGRect(0, 0, 320, 480));
    window->MakeKeyAndVisible();
    int lower = 0, upper = 0, imageTaps = 0, barTaps = 0;
    // Added before "Save", so it is the one that "SAVE" falls back to; with its own exact match
    // that makes two taps against one.
    Button(*window, {0, 0, 100, 40}, "save", lower);
    Button(*window, {0, 50, 100, 40}, "Save", upper);
    auto image = UIImage::FromFile("CheckUpdate.png");
    // Stops the test here if the image cannot be loaded, as the rest depends on its file name.
    ASSERT_NE(image, nullptr);
    auto imageButton = Button(*window, {0, 100, 100, 40}, "", imageTaps);
    imageButton->SetImage(image, UIControlState::Normal);
    auto toolbar = std::make_shared<UIToolbar>(CGRect(0, 400, 320, 44));
    toolbar->SetItems({std::make_shared<UIBarButtonItem>(
        UIImage::FromFile("ServerSetUp.png"), UIBarButtonItemStyle::Plain, [&](const auto&) { ++barTaps; })});
    window->AddSubview(toolbar);

    UIDriver driver;
    driver.Tap("save");
    driver.Tap("Save");
    driver.Tap("SAVE");  // no exact match: the first that matches ignoring case
    EXPECT_EQ(lower, 2);
    EXPECT_EQ(upper, 1);
    // An image's file name works in full, without its extension and in another case.
    for (const char* name : {"CheckUpdate.png", "CheckUpdate", "checkupdate"}) driver.Tap(name);
    EXPECT_EQ(imageTaps, 3);
    for (const char* name : {"ServerSetUp.png", "ServerSetUp", "serversetup.PNG"}) driver.Tap(name);
    EXPECT_EQ(barTaps, 3);
    // A name has to match whole: neither the start of a file name nor its extension alone is
    // enough.
    EXPECT_THROW(driver.Tap("CheckUpd"), UIDriverError);
    EXPECT_THROW(driver.Tap("png"), UIDriverError);
    // Every view without a name would answer to the empty one.
    EXPECT_EQ(driver.Find(""), nullptr);
    EXPECT_THROW(driver.Tap(""), UIDriverError);
}

TEST(DriverReachTest, WhatPrintsAsTappableIsReachedByANameThePrintoutShows) {
    testsupport::TestEnvironment test;
    auto window = std::make_shared<UIWindow>(CGRect(0, 0, 320, 480));
    window->MakeKeyAndVisible();
    int closes = 0, pictureTaps = 0, under = 0;
    Button(*window, {20, 200, 100, 40}, "Under", under);
    // A full-screen picture that closes at a tap, with a close button showing only its
    // background picture: a preview as the form screens show an attachment.
    auto picture = std::make_shared<UIImageView>(CGRect(0, 0, 320, 480));
    picture->SetImage(UIImage::FromFile("Images/PunchSuccess.png"));
    picture->SetUserInteractionEnabled(true);
    // The recogniser is what makes the picture tappable; an image view has no touch events of its
    // own to subscribe to.
    picture->AddGestureRecognizer(std::make_shared<UITapGestureRecognizer>([&] { ++pictureTaps; }));
    window->AddSubview(picture);
    // Added after the picture and so above it. A tap on it must not count for the picture as well,
    // which the totals of 1 and 2 below confirm.
    auto close = Button(*window, {290, 30, 27, 27}, "", closes);
    close->SetBackgroundImage(UIImage::FromFile("Images/Close.png"), UIControlState::Normal);

    UIDriver driver;
    const auto screen = driver.DescribeScreen();
    // Only the last part of the path is printed, without the "Images" folder, and that part is the
    // name a tap takes.
    EXPECT_NE(screen.find("image file \"PunchSuccess.png\" (tappable)\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("button background image \"Close.png\"\n"), std::string::npos) << screen;
    driver.Tap("Close");
    driver.Tap("PunchSuccess.png");
    driver.Tap("punchsuccess");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(pictureTaps, 2);
    // What covers a view is named as its line starts.
    EXPECT_EQ(Error([&] { driver.Tap("Under"); }),
              "button \"Under\" cannot be tapped: covered by image file \"PunchSuccess.png\"");

    // A picture read from data (a downloaded attachment) has no file name: the word the
    // printout shows for it names it.
    picture->SetImage(std::make_shared<UIImage>(
        std::make_shared<CGImage>(300, 100, std::vector<std::uint8_t>(300 * 100 * 4, 0xff))));
    const auto dataScreen = driver.DescribeScreen();
    EXPECT_NE(dataScreen.find("image picture 300 x 100 (tappable)\n"), std::string::npos) << dataScreen;
    driver.Tap("picture");
    EXPECT_EQ(pictureTaps, 3);
    EXPECT_EQ(Error([&] { driver.Tap("Under"); }),
              "button \"Under\" cannot be tapped: covered by image picture 300 x 100");
    EXPECT_EQ(under, 0);
}

TEST(DriverReachTest, AControlUnderAnAlertIsNotAdvisedToScroll) {
    testsupport::TestEnvironment test;
    auto window = std::make_shared<UIWindow>(CGRect(0, 0, 320, 480));
    window->MakeKeyAndVisible();
    auto scroll = std::make_shared<UIScrollView>(CGRect(0, 0, 320, 480));
    // The content is taller than the view, so scrolling is possible and the driver could wrongly
    // suggest it. The button at 200 to 240 is already in view and only the alert stands in the
    // way.
    scroll->SetContentSize({320, 700});
    window->AddSubview(scroll);
    int taps = 0;
    Button(*scroll, {20, 200, 100, 40}, "Middle", taps);
    auto alert = std::make_shared<UIAlertView>("", "Wait", nullptr, "OK");
    alert->Show();

    UIDriver driver;
    const auto error = Error([&] { driver.Tap("Middle"); });
    EXPECT_NE(error.find("covered by alert"), std::string::npos) << error;
    EXPECT_EQ(error.find("scroll"), std::string::npos) << error;
    EXPECT_EQ(taps, 0);
}

TEST(DriverReachTest, AScrollIsASwipeWithinTheContentThatTheDelegateHears) {
    testsupport::TestEnvironment test;
    auto window = std::make_shared<UIWindow>(CGRect(0, 0, 320, 480));
    window->MakeKeyAndVisible();
    auto scroll = std::make_shared<UIScrollView>(CGRect(0, 0, 320, 300));
    scroll->SetContentSize({320, 700});
    auto recorder = std::make_shared<Recorder>();
    scroll->SetDelegate(recorder);
    window->AddSubview(scroll);
    int low = 0;
    Button(*scroll, {20, 600, 100, 40}, "Low", low);
    Bar(*window, {0, 430, 320, 50});

    UIDriver driver;
    // The button lies at 600 to 640 in the content while the view shows 0 to 300, so scrolling is
    // the advice to expect.
    EXPECT_NE(Error([&] { driver.Tap("Low"); }).find("(scroll to reach it)"), std::string::npos);
    driver.Scroll("", {0, 250});
    // One scroll is heard as a whole gesture: the drag starts, the offset changes once, and the
    // finger lifts without deceleration.
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"drag", "scrolled 250", "lift"}));
    EXPECT_NE(driver.DescribeScreen().find("scroll view scrolled to 0,250\n"), std::string::npos);
    driver.Scroll("", {0, 1000});  // stops at the end of the content
    // The furthest offset is 700 - 300 = 400. The button then shows at 200 to 240 in the window,
    // clear of the bar at 430.
    EXPECT_EQ(scroll->ContentOffset(), CGPoint(0, 400));
    driver.Tap("Low");
    EXPECT_EQ(low, 1);
    driver.Scroll("", {0, -5000});
    EXPECT_EQ(scroll->ContentOffset(), CGPoint(0, 0));

    recorder->heard.clear();
    driver.ScrollTo("", "Low");
    // The button's lower edge at 640 has to meet the view's lower edge, so the offset is 640 - 300
    // = 340.
    EXPECT_EQ(scroll->ContentOffset(), CGPoint(0, 340));  // as little as needed
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"drag", "scrolled 340", "lift"}));
    driver.Tap("Low");
    EXPECT_EQ(low, 2);

    scroll->SetScrollEnabled(false);
    // A scroll view with scrolling turned off and a screen without any give different messages, so
    // both are checked.
    EXPECT_NE(Error([&] { driver.Scroll("", {0, 10}); }).find("does not scroll"), std::string::npos);
    scroll->RemoveFromSuperview();
    EXPECT_NE(Error([&] { driver.Scroll("", {0, 10}); }).find("no scroll view"), std::string::npos);
}

// A switch that shows nothing of its own prints as its kind alone: that word names it, as the
// printout shows what a command can name.
TEST(DriverReachTest, AControlThatPrintsAsItsKindAloneAnswersToThatWord) {
    testsupport::TestEnvironment test;
    auto window = std::make_shared<UIWindow>(CGRect(0, 0, 320, 480));
    window->MakeKeyAndVisible();
    // Has no identifier, unlike the second switch, so it is the one the plain word finds.
    auto toggle = std::make_shared<UISwitch>(CGRect(20, 100, 51, 31));
    window->AddSubview(toggle);
    auto named = std::make_shared<UISwitch>(CGRect(20, 200, 51, 31));
    named->SetAccessibilityIdentifier("swNamed");
    window->AddSubview(named);

    UIDriver driver;
    const auto screen = driver.DescribeScreen();
    EXPECT_NE(screen.find("switch (off)\n"), std::string::npos) << screen;
    driver.Tap("switch");
    EXPECT_TRUE(toggle->On());
    // The kind word ignores case too. This second tap turns the same switch off again.
    driver.Tap("Switch");
    EXPECT_FALSE(toggle->On());
    EXPECT_FALSE(named->On()) << "a switch with a name answers to its name";
}
