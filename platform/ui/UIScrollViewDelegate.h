#pragma once

#include "platform/core/NSObject.h"

namespace platform {

class UIScrollView;

// An object a scroll view tells about its scrolling; client delegates override these.
class UIScrollViewDelegate : public NSObject {
  public:
    // The content offset changed (by a swipe or by the code).
    virtual void Scrolled(UIScrollView& /*scrollView*/) {}
    // A finger starts to drag the content.
    virtual void DraggingStarted(UIScrollView& /*scrollView*/) {}
    // The finger lifted; willDecelerate: the content goes on moving.
    virtual void DraggingEnded(UIScrollView& /*scrollView*/, bool /*willDecelerate*/) {}
};

}  // namespace platform
