/*
 * Shows a plain screen with a white view, built by the interface file that Register sets up under
 * MemoNibName. The constructor passes the same name, so Register has to run before the view is
 * loaded.
 */
#include "web/MemoViewController.h"

#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "web/PageTexts.h"

namespace hr {

MemoViewController::MemoViewController() : UIViewController(MemoNibName) {}

void MemoViewController::Register() {
    platform::ClassRegistry::Register("MemoViewController", [] { return std::make_shared<MemoViewController>(); });
    platform::InterfaceFiles::Register(MemoNibName, [](platform::InterfaceFile& file) {
        file.View()->SetBackgroundColor(platform::UIColor::White());
    });
}

void MemoViewController::ViewWillAppear(bool animated) {
    UIViewController::ViewWillAppear(animated);
    // The bar is shown without animation; outside a navigation controller this step is skipped.
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(false, false);
    NavigationItem()->SetTitle(MemoTitle);
}

}  // namespace hr
