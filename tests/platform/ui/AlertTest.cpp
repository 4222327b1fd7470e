/*
 * Checks how alert views and action sheets number their buttons, report a choice and leave the
 * screen. The tests act as the user through a UIDriver, which lists what is on show and chooses
 * buttons, types or taps. A choice comes back to the test through the Clicked event or a delegate,
 * whereas closing in code must not look like a click.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;

namespace {

// Members are built in the order declared and destroyed in reverse, so the environment exists
// before the window and outlives it.
struct AlertTest : testing::Test {
    testsupport::TestEnvironment test;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    UIDriver driver;

    void SetUp() override { window->MakeKeyAndVisible(); }
};

// Both callbacks append to one list, and the test adds its event handler's entry to the same list,
// so that the order among the three can be compared.
struct RecordingDelegate : UIAlertViewDelegate {
    std::vector<std::string> calls;
    void Clicked(UIAlertView&, long index) override { calls.push_back("clicked " + std::to_string(index)); }
    void Dismissed(UIAlertView&, long index) override {
        calls.push_back("dismissed " + std::to_string(index));
    }
};

}  // namespace

TEST_F(AlertTest, CancelIsIndexZeroAndTheOtherButtonsFollow) {
    auto delegate = std::make_shared<RecordingDelegate>();
    // Indexes follow the order of the buttons: Cancel is 0, OK is 1, and the one added later gets
    // 2. Index 3 is therefore the first that throws.
    auto alert = std::make_shared<UIAlertView>("", "Clear the cache?", delegate, "Cancel",
                                               std::vector<std::string>{"OK"});
    EXPECT_EQ(alert->CancelButtonIndex(), 0);
    EXPECT_EQ(alert->FirstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->AddButton("Later"), 2);
    EXPECT_EQ(alert->ButtonTitle(1), "OK");
    EXPECT_THROW(alert->ButtonTitle(3), std::out_of_range);
    std::vector<long> clicked;
    // Captures the alert by reference, so the handler stored in the alert does not own it; a
    // copied shared_ptr would keep the alert alive for good.
    alert->Clicked.Subscribe([&](const std::shared_ptr<UIAlertView>& sender, long index) {
        EXPECT_EQ(sender, alert);
        clicked.push_back(index);
        delegate->calls.push_back("event " + std::to_string(index));
    });

    EXPECT_FALSE(alert->Visible());
    alert->Show();
    alert->Show();  // already on show
    ASSERT_EQ(driver.Alerts().size(), 1u);
    EXPECT_EQ(driver.Alerts()[0].Message, "Clear the cache?");
    EXPECT_EQ(driver.Alerts()[0].Buttons, (std::vector<std::string>{"Cancel", "OK", "Later"}));
    driver.ChooseButton("OK");
    EXPECT_EQ(clicked, (std::vector<long>{1}));
    // The delegate hears of the click first, then the event's subscribers, and the dismissal comes
    // last.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"clicked 1", "event 1", "dismissed 1"}));
    EXPECT_FALSE(alert->Visible());
    EXPECT_TRUE(driver.Alerts().empty());

    // Shown again, closed in code: no click.
    alert->Show();
    // The index passed here is no user choice: clicked still holds only the 1 from before.
    alert->DismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(clicked, (std::vector<long>{1}));
    // With nothing on show, the driver throws instead of ignoring the choice.
    EXPECT_THROW(driver.ChooseButton(0), UIDriverError);
}

TEST_F(AlertTest, PlainTextInputHasFieldZeroThatTakesTheTypedText) {
    auto alert = std::make_shared<UIAlertView>("", "Enter the code", nullptr, "Cancel",
                                               std::vector<std::string>{"OK"});
    // An alert has no text field until a style with input is set.
    EXPECT_THROW(alert->GetTextField(0), std::out_of_range);
    alert->SetAlertViewStyle(UIAlertViewStyle::PlainTextInput);
    auto field = alert->GetTextField(0);
    EXPECT_THROW(alert->GetTextField(1), std::out_of_range);
    std::string sent;
    // Reads the field while the click is being handled, so the typed text must still be there at
    // that moment.
    alert->Clicked.Subscribe([&](const auto& sender, long index) {
        if (index == 1) sent = sender->GetTextField(0)->Text();
    });
    alert->Show();
    // Showing the alert gives its field the focus. The test then takes it away, to show that
    // typing through the driver works without it.
    EXPECT_TRUE(field->IsFirstResponder());
    field->SetText("");
    field->ResignFirstResponder();
    driver.TypeInAlert(0, " 1234 ");
    EXPECT_EQ(driver.Alerts()[0].Fields, (std::vector<std::string>{" 1234 "}));
    driver.ChooseButton(1);
    // The surrounding spaces arrive untouched, so any trimming is up to the code that handles the
    // click.
    EXPECT_EQ(sent, " 1234 ");
    EXPECT_FALSE(field->IsFirstResponder());

    auto login = std::make_shared<UIAlertView>("Sign in", "", nullptr, "Cancel");
    // This style has two fields: 0 shows its text and 1 hides it.
    login->SetAlertViewStyle(UIAlertViewStyle::LoginAndPasswordInput);
    EXPECT_FALSE(login->GetTextField(0)->SecureTextEntry());
    EXPECT_TRUE(login->GetTextField(1)->SecureTextEntry());
}

TEST_F(AlertTest, AnAlertOnShowTakesEveryTouchAndTheNewestIsOnTop) {
    auto button = std::make_shared<UIButton>(CGRect(0, 0, 320, 568));
    button->SetTitle("Behind", UIControlState::Normal);
    window->AddSubview(button);
    int taps = 0;
    button->TouchUpInside.Subscribe([&](const auto&) { ++taps; });
    auto first = std::make_shared<UIAlertView>("First", "", nullptr, "Close");
    auto second = std::make_shared<UIAlertView>("Second", "", nullptr, "Close");
    first->Show();
    second->Show();
    // The tap fails with an error while an alert is up, and the button beneath does not receive
    // it.
    EXPECT_THROW(driver.Tap("Behind"), UIDriverError);
    EXPECT_EQ(taps, 0);
    // The list starts with the topmost alert, so the one shown last comes first; closing it
    // uncovers the earlier one.
    EXPECT_EQ(driver.Alerts()[0].Title, "Second");
    driver.ChooseButton("Close");
    EXPECT_EQ(driver.Alerts()[0].Title, "First");
    driver.ChooseButton("Close");
    driver.Tap("Behind");
    EXPECT_EQ(taps, 1);
}

TEST_F(AlertTest, SheetButtonsCountFromTheDestructiveOneToCancelLast) {
    // The empty third argument, the destructive title, creates no button. Camera is 0, Photo
    // library is 1, and Cancel comes after them as 2.
    auto sheet = std::make_shared<UIActionSheet>("", "Cancel", "",
                                                 std::vector<std::string>{"Camera", "Photo library"});
    EXPECT_EQ(sheet->CancelButtonIndex(), 2);
    EXPECT_EQ(sheet->DestructiveButtonIndex(), UIActionSheet::NoButton);
    auto built = std::make_shared<UIActionSheet>("Photo");
    EXPECT_EQ(built->AddButton("Camera"), 0);
    EXPECT_EQ(built->AddButton("Photo library"), 1);
    // In a sheet built step by step no button is the cancel one by position; the index AddButton
    // returns has to be passed on.
    built->SetCancelButtonIndex(built->AddButton("Cancel"));
    EXPECT_EQ(built->CancelButtonIndex(), 2);
    auto withDestructive =
        std::make_shared<UIActionSheet>("", "Cancel", "Delete", std::vector<std::string>{"Keep"});
    // With a destructive title the numbering shifts: Delete is 0, Keep is 1 and Cancel is 2.
    EXPECT_EQ(withDestructive->ButtonTitle(0), "Delete");
    EXPECT_EQ(withDestructive->CancelButtonIndex(), 2);

    std::vector<long> clicked;
    sheet->Clicked.Subscribe([&](const auto&, long index) { clicked.push_back(index); });
    sheet->ShowInView(window);
    EXPECT_EQ(driver.Alerts()[0].Kind, "action sheet");
    driver.ChooseButton("Photo library");
    EXPECT_EQ(clicked, (std::vector<long>{1}));
    EXPECT_FALSE(sheet->Visible());

    // Taken off the screen by removing it from its superview: no click.
    sheet->ShowInView(window);
    // The sheet leaves the driver's list as well, and no further index is reported.
    sheet->RemoveFromSuperview();
    EXPECT_TRUE(driver.Alerts().empty());
    EXPECT_EQ(clicked, (std::vector<long>{1}));
}
