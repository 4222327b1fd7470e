/*
 * Shows the trip application form in a web view that fills the screen. ViewDidLoad builds the
 * view, installs the bridge and requests the page. Bridge commands accepted by WebPageScreen then
 * arrive in PerformCommand, which pops the screen on the back command and ignores others.
 */
#include "web/TripApply.h"

#include "app/AppDelegate.h"
#include "app/SharedTexts.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "web/ApprovalTexts.h"

namespace hr {

void TripApply::Register() {
    platform::ClassRegistry::Register("Zerakmoor_TripApply", [] { return std::make_shared<TripApply>(); });
}

void TripApply::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    CreateWebView(FrameRule::FullView);
    AddBridge();
    auto app = AppDelegate::Shared();
    // A session without a profile takes the default record's value.
    const auto profile = app->UserProfile.value_or(UserProfileRecord{});
    // The values fill the format in order after the base address; a missing Field6 still fills its
    // place, so the argument count stays at three.
    LoadPage(PageAddress(TripApplyPageFormat, app->WebBaseAddress, {app->UserKey, profile.Field6.value_or("")}),
             app->WebBaseAddress);
    SubscribeLoadEvents();
}

void TripApply::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    SetToolbarHidden(true);
    NavigationItem()->SetTitle(TripApplyTitle);
    SetHidesBottomBarWhenPushed(true);
}

void TripApply::DidReceiveMemoryWarning() {
    WebPageScreen::DidReceiveMemoryWarning();
}

void TripApply::PerformCommand(const std::string& command) {
    if (command != BackCommand) return;
    if (auto navigation = NavigationController()) navigation->PopViewController(true);
}

}  // namespace hr
