#pragma once

#include <string>

#include "platform/ui/UIView.h"

namespace platform {

// The full-screen picture of the camera while a scan runs: says what the camera sees (the
// last frame shown to it) and whether the torch is on.
class CameraPreviewView : public UIView {
  public:
    explicit CameraPreviewView(CGRect frame);

    void SetSeeing(std::string label) { seeing_ = std::move(label); }
    const std::string& Seeing() const { return seeing_; }

    UIViewDescription Describe() const override;

  private:
    std::string seeing_;
};

}  // namespace platform
