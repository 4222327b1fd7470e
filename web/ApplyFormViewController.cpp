/*
 * Sets the navigation title from PageTitle at every appearance, after the base controller's own
 * work, so a title changed in between is picked up.
 */
#include "web/ApplyFormViewController.h"

#include "platform/ui/SharedFrom.h"

namespace hr {

void ApplyFormViewController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_ApplyFormViewController", [] { return std::make_shared<ApplyFormViewController>(); });
}

void ApplyFormViewController::ViewWillAppear(bool animated) {
    ZerakUIViewController::ViewWillAppear(animated);
    NavigationItem()->SetTitle(PageTitle);
}

}  // namespace hr
