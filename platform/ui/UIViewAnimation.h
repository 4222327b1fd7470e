#pragma once

#include "platform/graphics/CGGeometry.h"

namespace platform {

class UIView;

// The open animation blocks of the main thread (between begin and commit, or inside an
// Animate block) and the property changes made in them. Used by UIView; not client API.
class UIViewAnimation {
  public:
    static bool Recording();
    static void Begin(double duration);
    static void SetDuration(double seconds);
    // Ends the innermost block: its changes start their presentation animations now.
    static void End();
    static void RecordAlpha(UIView& view, CGFloat before);
    static void RecordFrame(UIView& view, const CGRect& before);
};

}  // namespace platform
