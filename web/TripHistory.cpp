/*
 * Lists the user's trips in a web page and leads on to two further screens. The native add button
 * goes through OnAddClicked to TripApply, while the page's own cancel command comes over the
 * bridge to PerformCommand and pushes TripCancel. Both screens pop themselves on their back
 * command, which brings this one back through ViewWillAppear, where the refresh script runs.
 */
#include "web/TripHistory.h"

#include "app/AppDelegate.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "web/ApprovalTexts.h"
#include "web/ListTexts.h"
#include "web/TripApply.h"
#include "web/TripCancel.h"

namespace hr {

void TripHistory::Register() {
    platform::ClassRegistry::Register("Zerakmoor_TripHistory", [] { return std::make_shared<TripHistory>(); });
}

void TripHistory::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    CreateWebView(FrameRule::FullView);
    AddBridge();
    SubscribeLoadEvents();
    auto app = AppDelegate::Shared();
    LoadPage(PageAddress(TripHistoryPageFormat, app->WebBaseAddress, {app->UserKey}), app->WebBaseAddress);

    AddButton = std::make_shared<platform::UIButton>(platform::CGRect(0, 0, 20, 20));
    AddButton->SetBackgroundImage(platform::UIImage::FromFile(AddButtonImage), platform::UIControlState::Normal);
    AddButton->SetAccessibilityIdentifier(AddTripButtonName);
    // The button is a member of the screen and holds this handler, so a strong pointer here would
    // keep the screen alive in a cycle.
    std::weak_ptr<TripHistory> screen = platform::SharedFrom<TripHistory>(this);
    AddButton->TouchUpInside.Subscribe([screen](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->OnAddClicked();
    });
    NavigationItem()->SetRightBarButtonItems({std::make_shared<platform::UIBarButtonItem>(AddButton)});
}

void TripHistory::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    SetToolbarHidden(true);
    SetHidesBottomBarWhenPushed(true);
    // UIKit calls ViewDidLoad first, so the web view exists by now; the script's answer is not
    // used.
    RunPageScript(TripHistoryRefreshScript);
}

void TripHistory::ViewWillDisappear(bool animated) {
    WebPageScreen::ViewWillDisappear(animated);
    SetToolbarHidden(false);
}

void TripHistory::DidReceiveMemoryWarning() {
    WebPageScreen::DidReceiveMemoryWarning();
}

void TripHistory::OnAddClicked() {
    if (auto navigation = NavigationController()) navigation->PushViewController(std::make_shared<TripApply>(), true);
}

void TripHistory::PerformCommand(const std::string& command) {
    // The history is left by the navigation bar; its page has no back command.
    if (command != CancelTripCommand) return;
    if (auto navigation = NavigationController()) navigation->PushViewController(std::make_shared<TripCancel>(), true);
}

}  // namespace hr
