/*
 * Sets the navigation title from PageTitle whenever the screen is about to appear, once the base
 * controller has run.
 */
#include "web/ApprovalTrip.h"

#include "platform/ui/SharedFrom.h"

namespace hr {

void ApprovalTrip::Register() {
    platform::ClassRegistry::Register("Zerakmoor_ApprovalTrip", [] { return std::make_shared<ApprovalTrip>(); });
}

void ApprovalTrip::ViewWillAppear(bool animated) {
    ZerakUIViewController::ViewWillAppear(animated);
    NavigationItem()->SetTitle(PageTitle);
}

}  // namespace hr
