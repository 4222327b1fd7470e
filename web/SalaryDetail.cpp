/*
 * Shows one salary slip in a web page that is chosen by script, not by address. SalaryKey has to
 * be set before the page finishes loading, because OnLoadFinished passes it to the page at that
 * point.
 */
#include "web/SalaryDetail.h"

#include "app/AppDelegate.h"
#include "platform/ui/UINavigationItem.h"
#include "web/PageTexts.h"
#include "web/WebBridge.h"

namespace hr {

void SalaryDetail::Register() {
    platform::ClassRegistry::Register("Zerakmoor_SalaryDetail", [] { return std::make_shared<SalaryDetail>(); });
}

void SalaryDetail::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    CreateWebView(FrameRule::FullView);
    auto app = AppDelegate::Shared();
    LoadPage(PageAddress(SalaryDetailPageFormat, app->WebBaseAddress, {}), app->WebBaseAddress);
    SubscribeLoadEvents();
}

// The page's address names no slip: the chosen one is handed to each page that loads.
void SalaryDetail::OnLoadFinished() {
    WebPageScreen::OnLoadFinished();
    // ScriptString turns the key into a script literal before it enters the script text, so a
    // quote inside the key cannot end the literal early. The base handler runs first.
    HandToPage(webbridge::FormatText(SalaryDetailScript, {webbridge::ScriptString(SalaryKey)}));
}

void SalaryDetail::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    SetToolbarHidden(true);
    NavigationItem()->SetTitle(SalaryDetailTitle);
    SetHidesBottomBarWhenPushed(true);
}

void SalaryDetail::ViewWillDisappear(bool animated) {
    WebPageScreen::ViewWillDisappear(animated);
    SetToolbarHidden(false);
}

}  // namespace hr
