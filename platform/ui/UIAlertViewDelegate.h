#pragma once

#include "platform/core/NSObject.h"

namespace platform {

class UIAlertView;

// An object an alert tells about its buttons; exported delegate classes override these.
class UIAlertViewDelegate : public NSObject {
  public:
    // A person chose the button (before the alert closes).
    virtual void Clicked(UIAlertView& /*alertView*/, long /*buttonIndex*/) {}
    // The alert closed.
    virtual void Dismissed(UIAlertView& /*alertView*/, long /*buttonIndex*/) {}
};

}  // namespace platform
