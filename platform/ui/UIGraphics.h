#pragma once

#include <memory>

#include "platform/graphics/CGContext.h"

namespace platform {

// The stack of current drawing contexts of the main thread: a view's drawing override
// takes the context to draw into with GetCurrentContext().
class UIGraphics {
  public:
    // Null when nothing is being drawn.
    static std::shared_ptr<CGContext> GetCurrentContext();
    static void PushContext(std::shared_ptr<CGContext> context);
    static void PopContext();
};

}  // namespace platform
