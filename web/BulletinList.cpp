#include "web/BulletinList.h"

#include "app/AppDelegate.h"
#include "app/HomeTexts.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "web/BulletinDetail.h"
#include "web/PageTexts.h"

namespace hr {

void BulletinList::Register() {
    platform::ClassRegistry::Register("Zerakmoor_BulletinList", [] { return std::make_shared<BulletinList>(); });
}

void BulletinList::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    CreatePlainWebView();
    auto app = AppDelegate::Shared();
    LoadPage(PageAddress(BulletinListPageFormat, app->WebBaseAddress, {app->UserKey}), app->WebBaseAddress);
    AddBridge();
    SubscribeLoadEvents();
}

void BulletinList::PerformCommand(const std::string& command) {
    if (command != OpenBulletinCommand) return;
    // Taken as the page gives it, empty too; the detail's address encodes it.
    AppDelegate::Shared()->SelectedBulletinKey = RunPageScript(BulletinKeyScript);
    if (auto navigation = NavigationController()) navigation->PushViewController(std::make_shared<BulletinDetail>(), true);
}

// A tab root: the tab bar stays when a bulletin is pushed.
void BulletinList::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    SetToolbarHidden(true);
    NavigationItem()->SetTitle(BulletinsTabTitle);
}

void BulletinList::ViewWillDisappear(bool animated) {
    WebPageScreen::ViewWillDisappear(animated);
    SetToolbarHidden(false);
}

}  // namespace hr
