/*
 * Shows the user's leave balance page in a web view that fills the screen. The page is loaded once
 * with the view, addressed by the session's user key, while the title and the hidden toolbar are
 * set again on every appearance.
 */
#include "web/LeaveInfoDetailViewController.h"

#include "app/AppDelegate.h"
#include "platform/ui/UINavigationItem.h"
#include "web/PageTexts.h"

namespace hr {

void LeaveInfoDetailViewController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_LeaveInfoDetailViewController",
                                      [] { return std::make_shared<LeaveInfoDetailViewController>(); });
}

void LeaveInfoDetailViewController::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    CreateWebView(FrameRule::FullView);
    auto app = AppDelegate::Shared();
    LoadPage(PageAddress(LeaveDetailPageFormat, app->WebBaseAddress, {app->UserKey}), app->WebBaseAddress);
    SubscribeLoadEvents();
}

// Leaving does not touch the toolbar: the form history hides it on its own appearance.
void LeaveInfoDetailViewController::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    SetToolbarHidden(true);
    NavigationItem()->SetTitle(LeaveDetailTitle);
    SetHidesBottomBarWhenPushed(true);
}

}  // namespace hr
