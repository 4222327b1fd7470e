/*
 * Checks the process entry, the registration of the client's classes and the alert delegate,
 * without the back office. Each test creates its own TestEnvironment first, since the application,
 * the class registry and the console are reached through static calls. Work for the loop is posted
 * before Main, which runs the loop and returns only once it has ended.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/AppDelegate.h"
#include "app/Application.h"
#include "app/RegisterAppClasses.h"
#include "app/ZerakUIAlertViewDelegate.h"
#include "platform/core/NSObject.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UnhandledExceptions.h"
#include "tests/app/ConsoleLines.h"
#include "tests/support/TestEnvironment.h"

namespace apptest {
namespace {

TEST(ApplicationTest, AnExceptionEscapingTheLoopIsWrittenToTheConsoleAndEndsTheEntry) {
    testsupport::TestEnvironment test;
    ConsoleLines console;
    // Only queued here; it throws when Main runs the loop, which is what makes the exception
    // escape from there.
    test.Loop().Post([] { throw std::runtime_error("the loop broke"); });
    EXPECT_EQ(hr::Application::Main({"hrclient"}), 0);
    // Its type and message, then the stack where it was thrown: the step that threw is in it.
    std::string text;
    for (const auto& line : console.Lines()) text += line + "\n";
    // rfind with position 0 can match only at the start, so this is a prefix test: type and
    // message first, then the stack's first frame.
    EXPECT_EQ(text.rfind("std::runtime_error: the loop broke\n 0# ", 0), 0u) << text;
    // The lambda's symbol contains the class name that GoogleTest forms from suite and test name;
    // its beginning is enough to find the frame.
    EXPECT_NE(text.find("ApplicationTest_AnExceptionEscapingTheLoop"), std::string::npos) << text;
    EXPECT_TRUE(platform::UnhandledExceptions::HasHandler());
    EXPECT_NE(
        std::dynamic_pointer_cast<hr::AppDelegate>(platform::UIApplication::SharedApplication()->Delegate()),
        nullptr);
}

TEST(ApplicationTest, TheEntryReturnsWhenTheLoopStops) {
    testsupport::TestEnvironment test;
    ConsoleLines console;
    // Without this step the loop would have no reason to end and Main would not return.
    test.Loop().Post([&] { test.Loop().Stop(); });
    EXPECT_EQ(hr::Application::Main({"hrclient", "--data", "x"}), 0);
    EXPECT_TRUE(console.Lines().empty());
    EXPECT_EQ(platform::UIApplication::SharedApplication()->Arguments(),
              (std::vector<std::string>{"hrclient", "--data", "x"}));
}

TEST(ApplicationTest, EveryClassOfTheShellIsExportedUnderItsName) {
    testsupport::TestEnvironment test;
    hr::RegisterAppClasses();
    hr::RegisterAppClasses();  // a second call changes nothing
    for (const char* name : {"AppDelegate", "LoginViewController", "ServiceSetUpController",
                             "ForgetPasswordViewController", "Zerakmoor_ZerakUIAlertViewDelegate"}) {
        auto object = platform::ClassRegistry::Create(name);
        ASSERT_NE(object, nullptr) << name;
        // Checks the opposite direction too: the object made from a name must report that same
        // name.
        EXPECT_EQ(object->ExportedClassName(), name);
    }
}

// Before the home tabs exist its buttons do nothing (the first one's push: test_webscreens).
TEST(ApplicationTest, AlertDelegateButtonsDoNothingWithoutAHomeScreen) {
    testsupport::TestEnvironment test;
    hr::RegisterAppClasses();
    // The delegate is set without a launch, so no window or home screen has been built.
    platform::UIApplication::SharedApplication()->SetDelegate(std::make_shared<hr::AppDelegate>());
    auto delegate = std::dynamic_pointer_cast<hr::ZerakUIAlertViewDelegate>(
        platform::ClassRegistry::Create("Zerakmoor_ZerakUIAlertViewDelegate"));
    ASSERT_NE(delegate, nullptr);
    platform::UIDriver driver;
    for (long index : {0L, 1L}) {
        // Choosing a button closes the alert, so each index needs a new one.
        auto alert = std::make_shared<platform::UIAlertView>("Approvals", "3 items wait for you", delegate,
                                                             "Open", std::vector<std::string>{"Later"});
        alert->Show();
        driver.ChooseButton(index);
        EXPECT_TRUE(driver.Alerts().empty());
    }
}

}  // namespace
}  // namespace apptest
