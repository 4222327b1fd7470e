/*
 * Keeps a separate stack of drawing contexts for each thread.
 */
#include "platform/ui/UIGraphics.h"

#include <vector>

namespace platform {
namespace {
thread_local std::vector<std::shared_ptr<CGContext>> contexts;
}

std::shared_ptr<CGContext> UIGraphics::GetCurrentContext() {
    return contexts.empty() ? nullptr : contexts.back();
}

void UIGraphics::PushContext(std::shared_ptr<CGContext> context) {
    contexts.push_back(std::move(context));
}

void UIGraphics::PopContext() {
    // A pop without a matching push does nothing.
    if (!contexts.empty()) contexts.pop_back();
}

}  // namespace platform
