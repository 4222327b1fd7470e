/*
 * Checks the tab controller that holds the signed-in session: which tabs it offers, how they look,
 * and what happens when a person switches tabs or signs in again. Each test starts from
 * HomeScreen, whose Show builds a new tab controller and puts it in the window. The home
 * controller is then compared through the delegate, which holds the current session's one.
 */
#include <gtest/gtest.h>

#include "app/HomeTabController.h"
#include "app/HomeTexts.h"
#include "app/HomeViewController.h"
#include "platform/core/NSObject.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UINavigationController.h"
#include "tests/app/HomeTestScreen.h"

namespace {

// An empty function list is enough here, since the tabs do not depend on the menu. It is passed as
// an empty list and not as a missing one, which would raise an error banner.
TEST(HomeTabControllerTest, OffersHomeSettingsAndBulletinsWithHomeSelected) {
    hometest::HomeScreen screen;
    screen.Show(hometest::HomeScreen::User(hometest::HomeScreen::Functions({})));
    auto& tabs = *screen.tabs;

    const auto& controllers = tabs.ViewControllers();
    ASSERT_EQ(controllers.size(), 3u);
    EXPECT_EQ(controllers[0], tabs.HomeNavigation);
    EXPECT_EQ(controllers[1], tabs.SettingsNavigation);
    EXPECT_EQ(controllers[2], tabs.BulletinsNavigation);
    EXPECT_EQ(tabs.SelectedIndex(), 0u);

    // Four rows against three offered tabs: FourthTab is built with a title, an image and a view
    // of its own but is not among the view controllers, so it is checked here apart from them.
    struct Tab {
        std::shared_ptr<platform::UIViewController> controller;
        const char* title;
        const char* image;
    };
    const std::vector<Tab> expected = {
        {tabs.HomeNavigation, hr::HomeTabTitle, hr::HomeTabImage},
        {tabs.SettingsNavigation, hr::SettingsTabTitle, hr::SettingsTabImage},
        {tabs.FourthTab, hr::RemindersTitle, hr::FourthTabImage},
        {tabs.BulletinsNavigation, hr::BulletinsTabTitle, hr::BulletinsTabImage}};
    for (const auto& tab : expected) {
        const auto item = tab.controller->TabBarItem();
        EXPECT_EQ(item->Title(), tab.title);
        // Proves that the image file named in the row was really found and loaded.
        ASSERT_NE(item->Image(), nullptr) << tab.image;
        EXPECT_EQ(tab.controller->View()->BackgroundColor(), platform::UIColor::White()) << tab.title;
    }

    // The session's home screen is the root of the first tab's stack.
    ASSERT_NE(screen.delegate->HomeController, nullptr);
    // Compares the whole stack, so it also proves that nothing else has been pushed on top.
    EXPECT_EQ(tabs.HomeNavigation->ViewControllers(),
              std::vector<std::shared_ptr<platform::UIViewController>>{screen.delegate->HomeController});
    EXPECT_EQ(tabs.SettingsNavigation->ViewControllers().size(), 1u);
    EXPECT_EQ(tabs.BulletinsNavigation->ViewControllers().size(), 1u);
    // No parent means that no tab bar or navigation controller has taken it in.
    EXPECT_EQ(tabs.FourthTab->ParentViewController(), nullptr);
}

TEST(HomeTabControllerTest, APersonSwitchesTabsAndANewSignInReplacesTheHomeScreen) {
    hometest::HomeScreen screen;
    screen.Show(hometest::HomeScreen::User(hometest::HomeScreen::Functions({})));
    screen.driver.Tap(hr::SettingsTabTitle);
    EXPECT_EQ(screen.tabs->SelectedIndex(), 1u);
    // The bulletins tab shows a web page: test_webscreens switches to it.
    screen.driver.Tap(hr::HomeTabTitle);
    EXPECT_EQ(screen.tabs->SelectedIndex(), 0u);

    // Holding the old controller keeps it alive, so the new one cannot be given the same address
    // and the comparison below stays meaningful.
    const auto first = screen.delegate->HomeController;
    screen.Show(hometest::HomeScreen::User(hometest::HomeScreen::Functions({})));
    EXPECT_NE(screen.delegate->HomeController, first);
    EXPECT_EQ(screen.tabs->HomeNavigation->ViewControllers().front(), screen.delegate->HomeController);
}

TEST(HomeTabControllerTest, IsExportedByName) {
    hometest::HomeScreen screen;
    // The class names are known to the registry because the HomeScreen constructor registers them;
    // that is why the test creates a screen it does not otherwise use. The registered name of the
    // first class differs from its C++ name.
    EXPECT_NE(std::dynamic_pointer_cast<hr::HomeTabController>(
                  platform::ClassRegistry::Create("Zerakmoor_HomeTabController")),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<hr::HomeViewController>(
                  platform::ClassRegistry::Create("HomeViewController")),
              nullptr);
}

}  // namespace
