#pragma once

#include <memory>
#include <string>

#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"

namespace hr {

// The signed-in client: home, settings and bulletins tabs, each a navigation stack of its
// own. Loading it makes its home screen the session's AppDelegate.HomeController.
class HomeTabController : public platform::UITabBarController {
  public:
    HomeTabController() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_HomeTabController"; }

    void ViewDidLoad() override;
    // Puts the tab titles back on the four tab items; nothing calls it.
    void RefreshTabTitles();

    std::shared_ptr<platform::UINavigationController> HomeNavigation;
    std::shared_ptr<platform::UINavigationController> SettingsNavigation;
    // Has a tab item of its own but is never given to the tab bar.
    std::shared_ptr<platform::UIViewController> FourthTab;
    std::shared_ptr<platform::UINavigationController> BulletinsNavigation;
};

}  // namespace hr
