/*
 * Flips on a tap and raises the control events in touch order; a disabled switch ignores the tap.
 */
#include "platform/ui/UISwitch.h"

#include "platform/ui/SharedFrom.h"

namespace platform {

void UISwitch::SetOn(bool on, bool) {
    on_ = on;
}

void UISwitch::PerformTap() {
    if (!Enabled()) return;
    // A handler may release the switch while the events are still being raised.
    auto keep = SharedFrom<UISwitch>(this);
    Raise(TouchDown);
    on_ = !on_;
    Raise(ValueChanged);
    Raise(TouchUpInside);
}

UIViewDescription UISwitch::Describe() const {
    auto description = UIControl::Describe();
    description.Kind = "switch";
    description.State.insert(description.State.begin(), on_ ? "on" : "off");
    return description;
}

}  // namespace platform
