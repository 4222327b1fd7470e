/*
 * Tracks whether a spinner runs and ties its hidden flag to that. Starting shows the view, while
 * stopping hides it only if hidesWhenStopped_ is set.
 */
#include "platform/ui/UIActivityIndicatorView.h"

namespace platform {

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style)
    : UIView(CGRect(0, 0, style == UIActivityIndicatorViewStyle::WhiteLarge ? 37 : 20,
                    style == UIActivityIndicatorViewStyle::WhiteLarge ? 37 : 20)),
      style_(style),
      color_(style == UIActivityIndicatorViewStyle::Gray ? UIColor::Gray() : UIColor::White()) {
    // Agrees with the starting state: not animating, and hiding when stopped.
    SetHidden(true);
}

void UIActivityIndicatorView::StartAnimating() {
    animating_ = true;
    SetHidden(false);
}

void UIActivityIndicatorView::StopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) SetHidden(true);
}

void UIActivityIndicatorView::SetHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // Turning the option off does not show a view that is already hidden; StartAnimating does.
    if (hides && !animating_) SetHidden(true);
}

UIViewDescription UIActivityIndicatorView::Describe() const {
    auto description = UIView::Describe();
    description.Kind = "activity indicator";
    description.Listed = true;
    description.State.push_back(animating_ ? "animating" : "stopped");
    return description;
}

}  // namespace platform
