/*
 * Drives buttons, switches, text fields and text views through a UI driver and checks which events
 * their handlers hear and in what order. A small fixture puts a key window on screen and names
 * each view added to it, so that a tap or typed text can find its control by that name. Handlers
 * note their calls in local lists or counters that the tests compare afterwards. Subscribing,
 * binding by selector, removal, disabling, keyboard focus and content layout are covered in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;

namespace {

// A window on screen with the given views, for tapping through the driver.
struct Screen {
    // Members are built in this order, so the environment is there before the window and the
    // driver and is destroyed after them.
    testsupport::TestEnvironment test;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    UIDriver driver;

    Screen() { window->MakeKeyAndVisible(); }
    template <typename T>
    std::shared_ptr<T> Add(std::shared_ptr<T> view, const std::string& name) {
        // The driver looks views up by this identifier, so two views on one screen need different
        // names for a tap to be unambiguous.
        view->SetAccessibilityIdentifier(name);
        window->AddSubview(view);
        return view;
    }
};

}  // namespace

TEST(ControlTest, TapRaisesTouchDownThenTouchUpInsideForEveryHandlerIncludingDuplicates) {
    Screen screen;
    auto button = screen.Add(std::make_shared<UIButton>(CGRect(10, 10, 100, 40)), "go");
    std::vector<std::string> calls;
    auto up = [&](const std::shared_ptr<UIControl>& sender) {
        EXPECT_EQ(sender, button);
        calls.push_back("up");
    };
    button->TouchUpInside.Subscribe(up);
    // The same handler is subscribed twice on purpose: the list keeps both, and one tap calls it
    // twice.
    button->TouchUpInside.Subscribe(up);
    button->TouchDown.Subscribe([&](const auto&) { calls.push_back("down"); });
    // Every touch event: both halves of the tap.
    button->AddTarget([&](const auto&) { calls.push_back("any"); }, UIControlEvent::AllTouchEvents);
    screen.driver.Tap("go");
    // Each half of the tap calls its event's subscribers first, then the target added last, so
    // "any" closes both halves.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "any", "up", "up", "any"}));
}

TEST(ControlTest, HandlersAreRemovedByTokenKeyOrTarget) {
    Screen screen;
    auto button = screen.Add(std::make_shared<UIButton>(CGRect(10, 10, 100, 40)), "go");
    int a = 0, b = 0, c = 0;
    // Serves as a key by its address alone; its value is never read. It has to stay in place until
    // UnsubscribeKey has been called with that address.
    const int key = 0;
    auto token = button->TouchUpInside.Subscribe([&](const auto&) { ++a; });
    button->TouchUpInside.Subscribe(&key, [&](const auto&) { ++b; });
    // Bound to two events, so a single tap calls it twice and c reaches 2 while a and b reach 1.
    auto target = button->AddTarget([&](const auto&) { ++c; },
                                    UIControlEvent::TouchUpInside | UIControlEvent::TouchDown);
    screen.driver.Tap("go");
    EXPECT_EQ((std::vector{a, b, c}), (std::vector{1, 1, 2}));

    button->TouchUpInside.Unsubscribe(token);
    button->TouchUpInside.UnsubscribeKey(&key);
    EXPECT_TRUE(button->RemoveTarget(target));
    // The first removal took the target off both events, so nothing is left to find and the call
    // reports false.
    EXPECT_FALSE(button->RemoveTarget(target));
    screen.driver.Tap("go");
    EXPECT_EQ((std::vector{a, b, c}), (std::vector{1, 1, 2}));
}

TEST(ControlTest, ActionsBoundBySelectorReachTheTargetWithTheSender) {
    Screen screen;
    auto button = screen.Add(std::make_shared<UIButton>(CGRect(10, 10, 100, 40)), "go");
    auto target = std::make_shared<NSObject>();
    std::shared_ptr<UIButton> seen;
    // ActionSender turns the selector's arguments back into the typed sender, here the button that
    // was tapped.
    target->ExportSelector("GoClicked:",
                           [&](const NSObject::SelectorArgs& args) { seen = ActionSender<UIButton>(args); });
    button->AddTarget(target, "GoClicked:", UIControlEvent::TouchUpInside);
    screen.driver.Tap("go");
    EXPECT_EQ(seen, button);

    // An action the target does not export fails as an unrecognised selector.
    button->AddTarget(target, "Missing:", UIControlEvent::TouchUpInside);
    EXPECT_THROW(screen.driver.Tap("go"), std::invalid_argument);

    // The target is not kept alive by the control.
    seen = nullptr;
    auto other = std::make_shared<UIButton>(CGRect(10, 60, 100, 40));
    screen.Add(other, "other");
    {
        // The block's end releases the only strong reference. The tap after it must neither call
        // the action nor throw.
        auto shortLived = std::make_shared<NSObject>();
        shortLived->ExportSelector("Tap:",
                                   [&](const auto&) { FAIL() << "a released target got the action"; });
        other->AddTarget(shortLived, "Tap:", UIControlEvent::TouchUpInside);
    }
    screen.driver.Tap("other");
}

TEST(ControlTest, DisabledButtonTakesNoTapAndShowsItsDisabledTitle) {
    Screen screen;
    auto button = screen.Add(std::make_shared<UIButton>(CGRect(10, 10, 100, 40)), "confirm");
    button->SetTitle("Confirm", UIControlState::Normal);
    button->SetTitle("Wait", UIControlState::Disabled);
    int taps = 0;
    button->TouchUpInside.Subscribe([&](const auto&) { ++taps; });
    button->SetEnabled(false);
    EXPECT_EQ(button->CurrentTitle(), "Wait");
    EXPECT_EQ(button->TitleLabel()->Text(), "Wait");
    // The driver reports a disabled control as an error instead of passing silently, and no
    // handler runs.
    EXPECT_THROW(screen.driver.Tap("confirm"), UIDriverError);
    EXPECT_EQ(taps, 0);
    button->SetEnabled(true);
    EXPECT_EQ(button->CurrentTitle(), "Confirm");
    // Uses the title this time, not the identifier "confirm": a button answers to both.
    screen.driver.Tap("Confirm");
    EXPECT_EQ(taps, 1);
}

TEST(ControlTest, SwitchFlipsOnTapWithValueChangedButNotWhenSetInCode) {
    Screen screen;
    auto toggle = screen.Add(std::make_shared<UISwitch>(CGRect(0, 0, 120, 20)), "remember");
    std::vector<bool> values;
    toggle->ValueChanged.Subscribe([&](const std::shared_ptr<UIControl>& sender) {
        values.push_back(std::static_pointer_cast<UISwitch>(sender)->On());
    });
    // Setting the state in code raises no event. The switch is now on, so the two taps that follow
    // give false and then true.
    toggle->SetOn(true);
    EXPECT_TRUE(values.empty());
    screen.driver.Tap("remember");
    screen.driver.Tap("remember");
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
}

TEST(ControlTest, TextFieldsPassTheKeyboardAndTheReturnKeyEndsEditingWhenHandled) {
    Screen screen;
    auto name = screen.Add(std::make_shared<UITextField>(CGRect(0, 100, 200, 30)), "name");
    auto password = screen.Add(std::make_shared<UITextField>(CGRect(0, 140, 200, 30)), "password");
    std::vector<std::string> events;
    // The event name is captured by copy, because the parameter is gone when record returns while
    // the handler runs much later. The events list is captured by reference.
    auto record = [&](const std::string& what) { return [&, what](const auto&) { events.push_back(what); }; };
    name->EditingDidBegin.Subscribe(record("name began"));
    name->EditingDidEnd.Subscribe(record("name ended"));
    name->EditingChanged.Subscribe(record("name changed"));
    password->EditingDidBegin.Subscribe(record("password began"));
    password->EditingDidEnd.Subscribe(record("password ended"));

    // A typed text goes in as one edit, as a paste does.
    screen.driver.Type("name", "ab");
    EXPECT_EQ(name->Text(), "ab");
    // Taking the keyboard for one field first ends editing in the other, hence "name ended" before
    // "password began".
    screen.driver.BeginEditing("password");
    EXPECT_TRUE(password->IsFirstResponder());
    EXPECT_EQ(events,
              (std::vector<std::string>{"name began", "name changed", "name ended", "password began"}));

    // Nothing handles the return key of the password field: it keeps the keyboard.
    events.clear();
    screen.driver.PressReturn();
    EXPECT_TRUE(password->IsFirstResponder());
    // Having a handler for this event is what makes the return key give up the keyboard. The
    // handler is called first and the field ends editing after it.
    password->EditingDidEndOnExit.Subscribe(record("password return"));
    screen.driver.PressReturn();
    EXPECT_FALSE(password->IsFirstResponder());
    EXPECT_EQ(events, (std::vector<std::string>{"password return", "password ended"}));
    // No field holds the keyboard any more, so there is nothing for the key to go to.
    EXPECT_THROW(screen.driver.PressReturn(), UIDriverError);

    // A disabled field does not take the keyboard; removing the editing field ends editing.
    password->SetEnabled(false);
    EXPECT_THROW(screen.driver.Type("password", "x"), UIDriverError);
    screen.driver.BeginEditing("name");
    name->RemoveFromSuperview();
    EXPECT_FALSE(name->IsFirstResponder());
}

TEST(ControlTest, SideViewsFollowTheirModesAndOneViewStandsInOnePlace) {
    testsupport::TestEnvironment test;
    auto field = std::make_shared<UITextField>(CGRect(0, 0, 200, 30));
    auto pad = std::make_shared<UIView>(CGRect(0, 0, 10, 10));
    field->SetLeftView(pad);
    field->SetLeftViewMode(UITextFieldViewMode::Always);
    field->LayoutIfNeeded();
    // The view is centred in height: (30 - 10) / 2 = 10. On the right its left edge is at 200 - 10
    // = 190.
    EXPECT_EQ(pad->Frame(), CGRect(0, 10, 10, 10));
    field->SetRightView(pad);
    field->SetRightViewMode(UITextFieldViewMode::Always);
    field->LayoutIfNeeded();
    EXPECT_EQ(pad->Superview(), field);
    EXPECT_EQ(pad->Frame(), CGRect(190, 10, 10, 10));
    // The field still remembers the view as its left one, though a view has one parent and one
    // frame and the right side won at layout.
    EXPECT_EQ(field->LeftView(), pad);

    auto clear = std::make_shared<UIView>(CGRect(0, 0, 20, 20));
    field->SetRightView(clear);
    field->SetRightViewMode(UITextFieldViewMode::WhileEditing);
    // While the field is not being edited, a WhileEditing view is kept out of the hierarchy
    // altogether, not just hidden.
    EXPECT_EQ(clear->Superview(), nullptr);
    field->BecomeFirstResponder();
    EXPECT_EQ(clear->Superview(), field);
}

TEST(ControlTest, TextViewContentFollowsItsTextAndTypingIsOneChange) {
    Screen screen;
    auto note = screen.Add(std::make_shared<UITextView>(CGRect(0, 300, 110, 100)), "note");
    note->SetFont(UIFont::SystemFontOfSize(16));  // lines of 20; 100 - 10 points hold 11 characters
    // An empty text still counts as one line: 20 plus 16 for the margins.
    EXPECT_EQ(note->ContentSize(), CGSize(110, 36));
    std::vector<std::string> events;
    note->Started.Subscribe([&](const auto&) { events.push_back("started"); });
    note->Changed.Subscribe([&](const auto&) { events.push_back("changed"); });
    note->Ended.Subscribe([&](const auto&) { events.push_back("ended"); });
    screen.driver.Type("note", "one two three four");
    // The 18 characters exceed the 11 of a line and wrap as "one two" and "three four", so the
    // height is 2 * 20 + 16 = 56.
    EXPECT_EQ(note->ContentSize(), CGSize(110, 56));
    screen.driver.EndEditing();
    EXPECT_EQ(events, (std::vector<std::string>{"started", "changed", "ended"}));
    note->SetEditable(false);
    EXPECT_THROW(screen.driver.Type("note", "x"), UIDriverError);
}

TEST(ControlTest, EndEditingResignsOnlyWithinTheView) {
    Screen screen;
    auto form = screen.Add(std::make_shared<UIView>(CGRect(0, 0, 320, 200)), "form");
    auto field = std::make_shared<UITextField>(CGRect(0, 0, 200, 30));
    field->SetAccessibilityIdentifier("field");
    form->AddSubview(field);
    auto other = screen.Add(std::make_shared<UIView>(CGRect(0, 300, 320, 100)), "other");
    screen.driver.BeginEditing("field");
    // The field belongs to the form, not to this view, so it keeps the keyboard until its own
    // ancestor is asked.
    other->EndEditing(true);
    EXPECT_TRUE(field->IsFirstResponder());
    form->EndEditing(true);
    EXPECT_FALSE(field->IsFirstResponder());
}
