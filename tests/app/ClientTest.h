#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/backoffice/BackOffice.h"
#include "platform/core/Dictionary.h"
#include "platform/ui/UIDriver.h"
#include "tests/support/TestEnvironment.h"

namespace platform {
class UIApplication;
class UIViewController;
}  // namespace platform

namespace hr {
class AppDelegate;
}

namespace apptest {

// A fresh platform on the virtual clock with the loopback back office on a port of its
// choosing: the directory is pointed at it and knows ServiceCode, the network is reachable,
// and the client's classes are exported. The platform ends before the back office stops.
class ClientTest : public ::testing::Test {
  protected:
    static constexpr const char* ServiceCode = "ACME";

    ClientTest();
    ~ClientTest() override;

    // The directory entry the back office gives for ServiceCode at first.
    host::ServiceInfo Entry();
    void SetEntry(host::ServiceInfo entry, const std::string& code = ServiceCode);

    // An account of the back office that signs in at once, with its functions and shifts.
    host::UserAccount User(const std::string& userName, const std::string& password);

    // The two settings a completed set-up leaves behind.
    void StoreConfiguration(const std::string& code = ServiceCode);

    // Starts the client as the process entry would (without running the loop), then lets
    // the first screens appear.
    std::shared_ptr<platform::UIApplication> Launch(
        const std::optional<platform::Dictionary>& launchOptions = std::nullopt);
    // The same data folder, a new process.
    void Restart();

    hr::AppDelegate& App();
    // The top screen of the root navigation stack.
    std::shared_ptr<platform::UIViewController> TopScreen();
    std::string TopScreenName();

    // Runs the main loop until the condition holds; service replies take real time, so the
    // deadline is real time. Fails the test when it does not come.
    void WaitFor(const std::function<bool()>& done, const std::string& what);
    // Waits for a toast or banner with the text.
    void WaitForMessage(const std::string& text);
    // Moves the virtual clock (toasts, banners, fades) and lets the screen settle.
    void Advance(std::chrono::milliseconds by);

    // Taps a button of the sign-in screen's own toolbar: 0 checks for an update, 1 opens set-up.
    void TapSignInToolbarButton(std::size_t index);

    std::string Screen() { return driver().DescribeScreen(); }
    std::vector<std::string> Messages() { return driver().TransientMessages(); }
    bool ShowsMessage(const std::string& text);
    // The centre of the toast with the text (none when it is not on screen).
    std::optional<platform::CGPoint> ToastCenter(const std::string& text);
    // The banners on show as "title | text | kind", the oldest first.
    std::vector<std::string> Banners();
    bool Busy();
    platform::UIDriver& driver() { return *driver_; }

    host::BackOffice office;
    testsupport::TestEnvironment test;

  private:
    void Prepare();
    std::unique_ptr<platform::UIDriver> driver_;
    std::shared_ptr<platform::UIApplication> application_;
};

}  // namespace apptest
