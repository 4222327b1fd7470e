/*
 * Answers an alert's first button by selecting the first tab and pushing a new approval list onto
 * the home screen's navigation stack.
 */
#include "app/ZerakUIAlertViewDelegate.h"

#include <memory>

#include "app/AppDelegate.h"
#include "app/HomeViewController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "web/QueryToApprovalViewController.h"

namespace hr {

void ZerakUIAlertViewDelegate::Register() {
    platform::ClassRegistry::Register("Zerakmoor_ZerakUIAlertViewDelegate",
                                      [] { return std::make_shared<ZerakUIAlertViewDelegate>(); });
}

void ZerakUIAlertViewDelegate::Clicked(platform::UIAlertView& /*alertView*/, long buttonIndex) {
    // Index 0 is the first button; any other one leaves the screens as they are.
    if (buttonIndex != 0) return;
    // Before the home tabs exist there is no list to lead to.
    auto home = AppDelegate::Shared()->HomeController;
    if (!home) return;
    // The tab and navigation controllers are checked separately, so a missing one skips only its
    // own step.
    if (auto tabs = home->TabBarController()) tabs->SetSelectedIndex(0);
    home->SetHidesBottomBarWhenPushed(true);
    if (auto navigation = home->NavigationController())
        navigation->PushViewController(std::make_shared<QueryToApprovalViewController>(), true);
}

}  // namespace hr
