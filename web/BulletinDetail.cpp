/*
 * Shows the page of the bulletin whose key the app delegate holds, with the toolbar hidden while
 * the screen is up.
 */
#include "web/BulletinDetail.h"

#include "app/AppDelegate.h"
#include "platform/ui/UINavigationItem.h"
#include "web/PageTexts.h"

namespace hr {

void BulletinDetail::Register() {
    platform::ClassRegistry::Register("Zerakmoor_BulletinDetail", [] { return std::make_shared<BulletinDetail>(); });
}

void BulletinDetail::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    CreatePlainWebView();
    auto app = AppDelegate::Shared();
    // The key is read once, when the view loads, so it must be set before then; a later change
    // does not reload the page.
    LoadPage(PageAddress(BulletinDetailPageFormat, app->WebBaseAddress, {app->SelectedBulletinKey}),
             app->WebBaseAddress);
    SubscribeLoadEvents();
}

void BulletinDetail::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    SetHidesBottomBarWhenPushed(true);
    SetToolbarHidden(true);
    NavigationItem()->SetTitle(BulletinDetailTitle);
}

void BulletinDetail::ViewWillDisappear(bool animated) {
    WebPageScreen::ViewWillDisappear(animated);
    // Undoes the hiding done in ViewWillAppear.
    SetToolbarHidden(false);
}

}  // namespace hr
