/*
 * Builds the tab bar's content when its view loads: each screen becomes the root of a new
 * navigation controller, which carries the background, image and title of its tab. The controllers
 * are kept in members, so that titles can be set again later without rebuilding the tabs. Loading
 * also hands the home screen to the session object, so AppDelegate::Shared() must be usable by
 * then.
 */
#include "app/HomeTabController.h"

#include "app/AppDelegate.h"
#include "app/HomeTexts.h"
#include "app/HomeViewController.h"
#include "app/SettingViewController.h"
#include "platform/core/NSObject.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIImage.h"
#include "web/BulletinList.h"

namespace hr {
namespace {

void SetTab(platform::UIViewController& controller, const char* imageFile, const char* title) {
    controller.View()->SetBackgroundColor(platform::UIColor::White());
    controller.TabBarItem()->SetImage(platform::UIImage::FromFile(imageFile));
    controller.TabBarItem()->SetTitle(title);
}

// The tab item is set on the navigation controller, not on root, because the navigation controller
// is what the tab bar receives.
std::shared_ptr<platform::UINavigationController> MakeTab(std::shared_ptr<platform::UIViewController> root,
                                                          const char* imageFile, const char* title) {
    auto navigation = std::make_shared<platform::UINavigationController>();
    navigation->AddChildViewController(std::move(root));
    SetTab(*navigation, imageFile, title);
    return navigation;
}

}  // namespace

void HomeTabController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_HomeTabController",
                                      [] { return std::make_shared<HomeTabController>(); });
}

void HomeTabController::ViewDidLoad() {
    UITabBarController::ViewDidLoad();
    // Held in a local because two places need the same screen: the navigation stack and the
    // session.
    auto home = std::make_shared<HomeViewController>();
    HomeNavigation = MakeTab(home, HomeTabImage, HomeTabTitle);
    AppDelegate::Shared()->HomeController = home;

    SettingsNavigation =
        MakeTab(std::make_shared<SettingViewController>(), SettingsTabImage, SettingsTabTitle);

    FourthTab = std::make_shared<platform::UIViewController>();
    SetTab(*FourthTab, FourthTabImage, RemindersTitle);

    BulletinsNavigation = MakeTab(std::make_shared<BulletinList>(), BulletinsTabImage, BulletinsTabTitle);

    // The order of this list is the order of the tabs.
    SetViewControllers({HomeNavigation, SettingsNavigation, BulletinsNavigation});
}

void HomeTabController::RefreshTabTitles() {
    // The four members are null until ViewDidLoad has filled them, so before that there is nothing
    // to retitle.
    if (!IsViewLoaded()) return;
    HomeNavigation->TabBarItem()->SetTitle(HomeTabTitle);
    SettingsNavigation->TabBarItem()->SetTitle(SettingsTabTitle);
    FourthTab->TabBarItem()->SetTitle(RemindersTitle);
    BulletinsNavigation->TabBarItem()->SetTitle(BulletinsTabTitle);
}

}  // namespace hr
