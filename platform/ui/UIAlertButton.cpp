/*
 * Adds an index, a role and a callback to a system button. PerformTap does the ordinary button
 * work first and then passes the index to the callback.
 */
#include "platform/ui/UIAlertButton.h"

#include "platform/ui/SharedFrom.h"

namespace platform {

UIAlertButton::UIAlertButton(long index, std::string title, std::string role,
                             std::function<void(long)> tapped)
    : UIButton(UIButtonType::System), index_(index), role_(std::move(role)), tapped_(std::move(tapped)) {
    SetTitle(std::move(title), UIControlState::Normal);
}

void UIAlertButton::PerformTap() {
    if (!Enabled()) return;
    // The callback may lead to this button's removal from its parent; this reference keeps it and
    // tapped_ alive until the call returns.
    auto keep = SharedFrom<UIAlertButton>(this);
    UIButton::PerformTap();
    if (tapped_) tapped_(index_);
}

UIViewDescription UIAlertButton::Describe() const {
    auto description = UIButton::Describe();
    description.Detail = "index " + std::to_string(index_);
    if (!role_.empty()) description.State.push_back(role_);
    return description;
}

}  // namespace platform
