#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/HomeTabController.h"
#include "app/HomeViewController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIWindow.h"
#include "service/UserRecord.h"
#include "tests/support/TestEnvironment.h"

namespace hometest {

// A signed-in session on a fresh platform with the home tabs on screen, as the sign-in leaves it.
class HomeScreen {
  public:
    HomeScreen();

    // Shows a new tab controller for the user (the session's CurrentUser).
    void Show(std::optional<hr::UserRecord> user);

    static hr::UserRecord User(std::optional<std::vector<hr::FunctionEntry>> functions);
    static std::vector<hr::FunctionEntry> Functions(
        const std::vector<std::pair<std::string, std::string>>& entries);

    // The menu's buttons, in the grid's order.
    std::vector<std::shared_ptr<platform::UIButton>> MenuButtons() const;
    std::vector<std::string> MenuTitles() const;

    testsupport::TestEnvironment test;
    std::shared_ptr<hr::AppDelegate> delegate;
    std::shared_ptr<hr::HomeTabController> tabs;
    std::shared_ptr<hr::HomeViewController> home;
    std::shared_ptr<platform::UIWindow> window;
    platform::UIDriver driver;
};

}  // namespace hometest
