#pragma once

#include "platform/ui/UIGestureRecognizer.h"

namespace platform {

// A single tap with one finger.
class UITapGestureRecognizer : public UIGestureRecognizer {
  public:
    using UIGestureRecognizer::UIGestureRecognizer;
    int NumberOfTapsRequired() const { return taps_; }
    void SetNumberOfTapsRequired(int taps) { taps_ = taps; }

  private:
    int taps_ = 1;
};

}  // namespace platform
