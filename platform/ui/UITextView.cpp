/*
 * Keeps a text view's content size in step with its text, font and width, and raises its editing
 * events. SetText raises nothing; TypeText calls it and then raises Changed.
 */
#include "platform/ui/UITextView.h"

#include <algorithm>

#include "platform/ui/SharedFrom.h"

namespace platform {

void UITextView::SetText(std::string text) {
    text_ = std::move(text);
    UpdateContentSize();
}

void UITextView::SetFont(const UIFont& font) {
    font_ = font;
    UpdateContentSize();
}

void UITextView::UpdateContentSize() {
    const CGFloat width = Bounds().Width();
    // Empty text still takes one line. At width 100 the text wraps at 90, and three lines of
    // height 15 give 3 * 15 + 16 = 61.
    const auto lines = std::max<std::size_t>(1, font_.LinesOfText(text_, std::max(0.0, width - 10)).size());
    SetContentSize({width, font_.LineHeight() * static_cast<CGFloat>(lines) + 16});
}

void UITextView::FirstResponderChanged(bool isFirstResponder) {
    auto self = SharedFrom<UITextView>(this);
    (isFirstResponder ? Started : Ended).Raise(self);
}

void UITextView::TypeText(const std::string& text) {
    SetText(text);
    Changed.Raise(SharedFrom<UITextView>(this));
}

UIViewDescription UITextView::Describe() const {
    auto description = UIScrollView::Describe();
    description.Kind = "text view";
    description.Text = text_;
    if (IsFirstResponder()) description.State.push_back("editing");
    if (!editable_) description.State.push_back("read-only");
    return description;
}

}  // namespace platform
