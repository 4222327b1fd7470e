/*
 * Runs a recognizer's actions while holding a reference to it.
 */
#include "platform/ui/UIGestureRecognizer.h"

#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIView.h"

namespace platform {

std::shared_ptr<UIView> UIGestureRecognizer::View() const {
    return SharedFrom<UIView>(view_);
}

void UIGestureRecognizer::Recognized() {
    if (!enabled_) return;
    auto keep = SharedFrom<UIGestureRecognizer>(this);
    if (action_) action_();
    // Iterates over a copy, because an action may call AddTarget and reallocate the vector.
    const auto extra = extraActions_;
    for (const auto& action : extra) action();
}

}  // namespace platform
