#pragma once

#include <memory>

#include "platform/core/NSObject.h"
#include "platform/graphics/CGGeometry.h"

namespace platform {

// The device's screen. One default size (320 x 568 points at scale 2); tests may set another.
class UIScreen : public NSObject {
  public:
    static constexpr CGRect DefaultBounds{0, 0, 320, 568};

    // The screen of the running platform (Environment::Current()).
    static std::shared_ptr<UIScreen> MainScreen();

    CGRect Bounds() const { return bounds_; }
    void SetBounds(CGRect bounds) { bounds_ = bounds; }
    CGFloat Scale() const { return scale_; }
    void SetScale(CGFloat scale) { scale_ = scale; }

  private:
    CGRect bounds_ = DefaultBounds;
    CGFloat scale_ = 2;
};

}  // namespace platform
