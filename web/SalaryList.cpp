/*
 * Loads the user's slip list in a web view and waits for the page's open command. PerformCommand
 * then asks the page for the chosen slip's key and passes it to a new SalaryDetail, which is
 * pushed on top.
 */
#include "web/SalaryList.h"

#include "app/AppDelegate.h"
#include "platform/ui/UINavigationController.h"
#include "web/PageTexts.h"
#include "web/SalaryDetail.h"

namespace hr {

void SalaryList::Register() {
    platform::ClassRegistry::Register("Zerakmoor_SalaryList", [] { return std::make_shared<SalaryList>(); });
}

void SalaryList::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    CreateWebView(FrameRule::FullView);
    auto app = AppDelegate::Shared();
    LoadPage(PageAddress(SalaryListPageFormat, app->WebBaseAddress, {app->UserKey}), app->WebBaseAddress);
    AddBridge();
    SubscribeLoadEvents();
}

void SalaryList::PerformCommand(const std::string& command) {
    if (command != OpenSalaryCommand) return;
    auto detail = std::make_shared<SalaryDetail>();
    // The key is set before the push, so it is in place when the detail screen loads its view and
    // later hands the key to its page.
    detail->SalaryKey = RunPageScript(SalaryKeyScript);
    if (auto navigation = NavigationController()) navigation->PushViewController(detail, true);
}

void SalaryList::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    SetToolbarHidden(true);
    SetHidesBottomBarWhenPushed(true);
    RunPageScript(SalaryListRefreshScript);
}

void SalaryList::ViewWillDisappear(bool animated) {
    WebPageScreen::ViewWillDisappear(animated);
    SetToolbarHidden(false);
}

}  // namespace hr
