#include "app/ZerakUIAlertViewDelegate.h"

#include <memory>

namespace hr {

void ZerakUIAlertViewDelegate::Register() {
    platform::ClassRegistry::Register("Zerakmoor_ZerakUIAlertViewDelegate",
                                      [] { return std::make_shared<ZerakUIAlertViewDelegate>(); });
}

void ZerakUIAlertViewDelegate::Clicked(platform::UIAlertView& /*alertView*/, long /*buttonIndex*/) {
    // Button 0 is to select the home tab and push the approval list onto the home screen's
    // stack. The approval list screen does not exist yet, so every button does nothing until
    // it is built and wired in here.
}

}  // namespace hr
