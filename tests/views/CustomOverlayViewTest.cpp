/*
 * Tests the scanner overlay's toolbar, layout, moving scan line and timer. The fixture builds
 * overlays around one shared scanner, and the tests advance the main loop's clock by hand to move
 * the line in exact steps. Timer leaks are caught by comparing the loop's timer count with a
 * baseline taken earlier in the same test, so timers belonging to other objects do not matter.
 */
#include <gtest/gtest.h>

#include "platform/sensors/BarcodeScanner.h"
#include "platform/sensors/CaptureHardware.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"
#include "views/CustomOverlayView.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

struct CustomOverlayViewTest : testing::Test {
    testsupport::TestEnvironment test;
    std::shared_ptr<BarcodeScanner> scanner = std::make_shared<BarcodeScanner>();

    std::shared_ptr<hr::CustomOverlayView> Make() {
        return std::make_shared<hr::CustomOverlayView>(scanner, "Torch", "Cancel");
    }
    // Flattens the toolbar into titles, with "-" for a space item, so that order and spacing
    // compare as one list.
    static std::vector<std::string> Items(const hr::CustomOverlayView& overlay) {
        std::vector<std::string> titles;
        for (const auto& item : overlay.Toolbar()->Items())
            titles.push_back(item->IsSpace() ? "-" : item->Title());
        return titles;
    }
    // One tick is 50 ms, the time in which the scan line makes one step of 2 points.
    void Ticks(int n) { test.Loop().Advance(n * 50ms); }
};

}  // namespace

TEST_F(CustomOverlayViewTest, TorchButtonOnlyWhenTheCameraHasATorch) {
    EXPECT_EQ(Items(*Make()), (std::vector<std::string>{"Cancel", "-", "Torch"}));
    CaptureHardware::Current().SetTorchPresent(false);
    EXPECT_EQ(Items(*Make()), std::vector<std::string>{"Cancel"});
    CaptureHardware::Current().SetCameraPresent(false);
    EXPECT_EQ(Items(*Make()), std::vector<std::string>{"Cancel"});
}

TEST_F(CustomOverlayViewTest, ScanLineSweepsDownAndStartsAgain) {
    auto overlay = Make();
    auto preview = std::make_shared<UIView>(CGRect(0, 0, 320, 568));
    // No scan runs here: being added to a superview is enough to set the line moving.
    preview->AddSubview(overlay);
    EXPECT_EQ(overlay->ScanLine()->Frame(), CGRect(50, 110, 220, 2));
    Ticks(1);
    EXPECT_EQ(overlay->ScanLine()->Frame().Y(), 112);
    Ticks(129);
    // 130 steps in all: 110 + 130 * 2 = 370. The step counter is back at 0 by then while the line
    // still stands at the bottom, so the next tick draws step 1 at 112, not 110.
    EXPECT_EQ(overlay->ScanLine()->Frame().Y(), 370);
    EXPECT_EQ(overlay->Step(), 0);
    Ticks(1);
    EXPECT_EQ(overlay->ScanLine()->Frame().Y(), 112);
}

TEST_F(CustomOverlayViewTest, SizedByTheScannerTheShadesAndToolbarFollow) {
    auto overlay = Make();
    auto preview = std::make_shared<UIView>(CGRect(0, 0, 320, 568));
    preview->AddSubview(overlay);
    overlay->SetFrame(preview->Bounds());
    overlay->LayoutIfNeeded();
    EXPECT_EQ(overlay->Toolbar()->Frame(), CGRect(0, 524, 320, 44));
    // The shades are measured on the height above the toolbar, 568 - 44 = 524, so each is 157.2
    // high and the lower one starts at 366.8.
    EXPECT_EQ(overlay->TopShade()->Frame(), CGRect(0, 0, 320, 0.3 * 524));
    EXPECT_EQ(overlay->BottomShade()->Frame(), CGRect(0, 0.7 * 524, 320, 0.3 * 524));
}

TEST_F(CustomOverlayViewTest, TimerStopsWhenItsScanEndsOrTheOverlayDies) {
    auto window = std::make_shared<UIWindow>();
    window->SetRootViewController(std::make_shared<UIViewController>());
    window->MakeKeyAndVisible();
    UIDriver driver;
    driver.Settle();
    // Taken once the window has settled, so that the difference below is the overlay's timer
    // alone.
    const auto timersBefore = test.Loop().TimerCount();

    auto overlay = Make();
    EXPECT_EQ(test.Loop().TimerCount(), timersBefore);  // not before its scan shows it
    scanner->UseCustomOverlay = true;
    scanner->CustomOverlay = overlay;
    scanner->Scan([](const BarcodeScanner::Outcome&) {});
    driver.Settle();
    EXPECT_EQ(test.Loop().TimerCount(), timersBefore + 1);
    Ticks(3);
    // Three ticks from 110 give 116. The same value after Cancel and three more ticks shows that
    // the line has really stopped.
    EXPECT_EQ(overlay->ScanLine()->Frame().Y(), 116);
    driver.Tap("Cancel");
    driver.Settle();
    EXPECT_FALSE(overlay->TimerRunning());
    EXPECT_EQ(test.Loop().TimerCount(), timersBefore);
    Ticks(3);
    EXPECT_EQ(overlay->ScanLine()->Frame().Y(), 116);

    // An overlay that never showed takes its timer with it.
    Make();
    EXPECT_EQ(test.Loop().TimerCount(), timersBefore);
}

TEST_F(CustomOverlayViewTest, AScanThatCannotStartLeavesNoTimerRunning) {
    UIDriver driver;
    const auto timersBefore = test.Loop().TimerCount();
    // Starts a scan that is expected to fail and checks that its overlay never moved. The ticks
    // matter: a timer left running would have pushed the line past 110.
    auto failedStart = [&](const char* why) {
        auto overlay = Make();
        scanner->UseCustomOverlay = true;
        scanner->CustomOverlay = overlay;  // the scanner keeps it until the next scan
        bool failed = false;
        scanner->Scan([&](const BarcodeScanner::Outcome& outcome) { failed = outcome.Error != nullptr; });
        driver.Settle();
        Ticks(3);
        EXPECT_TRUE(failed) << why;
        EXPECT_FALSE(overlay->TimerRunning()) << why;
        EXPECT_EQ(overlay->ScanLine()->Frame().Y(), 110) << why;
    };
    // Must come before the window is made below, since the missing window is what makes this scan
    // fail.
    failedStart("no window");
    EXPECT_EQ(test.Loop().TimerCount(), timersBefore);

    auto window = std::make_shared<UIWindow>();
    window->SetRootViewController(std::make_shared<UIViewController>());
    window->MakeKeyAndVisible();
    driver.Settle();
    // A new baseline, as the window may bring timers of its own.
    const auto withWindow = test.Loop().TimerCount();
    CaptureHardware::Current().SetCameraPresent(false);
    failedStart("no camera");
    EXPECT_EQ(test.Loop().TimerCount(), withWindow);

    CaptureHardware::Current().SetCameraPresent(true);
    auto running = Make();
    scanner->CustomOverlay = running;
    scanner->Scan([](const BarcodeScanner::Outcome&) {});
    driver.Settle();
    ASSERT_TRUE(running->TimerRunning());
    // This replaces the scanner's CustomOverlay while the first scan is still running on the
    // earlier one.
    failedStart("a scan already running");
    EXPECT_EQ(test.Loop().TimerCount(), withWindow + 1);  // the running scan's own
    // Cancel must stop the overlay its scan was started with, although the scanner's property now
    // holds the rejected one.
    scanner->Cancel();
    driver.Settle();
    EXPECT_FALSE(running->TimerRunning());
    EXPECT_EQ(test.Loop().TimerCount(), withWindow);
}

TEST_F(CustomOverlayViewTest, TorchButtonTogglesTheTorch) {
    auto overlay = Make();
    overlay->OnTorchClicked();
    EXPECT_TRUE(scanner->IsTorchOn());
    overlay->OnTorchClicked();
    EXPECT_FALSE(scanner->IsTorchOn());
}
