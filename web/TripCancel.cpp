/*
 * Shows the trip cancellation page with the toolbar out of the way. Bridge commands reach
 * PerformCommand after WebPageScreen has accepted them, and only the back command has an effect:
 * it pops the screen. The toolbar hidden on appearing is shown again on disappearing.
 */
#include "web/TripCancel.h"

#include "app/AppDelegate.h"
#include "app/SharedTexts.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "web/ApprovalTexts.h"

namespace hr {

void TripCancel::Register() {
    platform::ClassRegistry::Register("Zerakmoor_TripCancel", [] { return std::make_shared<TripCancel>(); });
}

void TripCancel::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    CreateWebView(FrameRule::FullView);
    AddBridge();
    // Subscribing before LoadPage lets the start event of this first load already raise the busy
    // overlay.
    SubscribeLoadEvents();
    auto app = AppDelegate::Shared();
    LoadPage(PageAddress(TripCancelPageFormat, app->WebBaseAddress, {app->UserKey}), app->WebBaseAddress);
}

void TripCancel::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    SetToolbarHidden(true);
    NavigationItem()->SetTitle(TripCancelTitle);
    SetHidesBottomBarWhenPushed(true);
}

void TripCancel::ViewWillDisappear(bool animated) {
    WebPageScreen::ViewWillDisappear(animated);
    SetToolbarHidden(false);
}

void TripCancel::DidReceiveMemoryWarning() {
    WebPageScreen::DidReceiveMemoryWarning();
}

void TripCancel::PerformCommand(const std::string& command) {
    if (command != BackCommand) return;
    if (auto navigation = NavigationController()) navigation->PopViewController(true);
}

}  // namespace hr
