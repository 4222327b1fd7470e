#pragma once

#include "platform/ui/UIControl.h"

namespace platform {

// An on/off switch. A tap flips it and raises ValueChanged; SetOn in code raises nothing.
class UISwitch : public UIControl {
  public:
    UISwitch() = default;
    explicit UISwitch(CGRect frame) : UIControl(frame) {}

    bool On() const { return on_; }
    void SetOn(bool on, bool animated = false);

    UIViewDescription Describe() const override;

  protected:
    void PerformTap() override;

  private:
    bool on_ = false;
};

}  // namespace platform
