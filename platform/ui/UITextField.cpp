/*
 * Runs a text field's side views, its editing events and the keyboard actions that change its
 * text. Changes to a side view, its mode or the first responder all go through UpdateSideViews,
 * which attaches the views that Shows allows; LayoutSubviews applies the same test before it
 * positions them. PerformTap, InsertText and PressReturn hold a reference to the field while event
 * handlers run.
 */
#include "platform/ui/UITextField.h"

#include "platform/core/Utf8.h"
#include "platform/ui/SharedFrom.h"

namespace platform {

bool UITextField::Shows(UITextFieldViewMode mode, bool editing) {
    switch (mode) {
        case UITextFieldViewMode::Always:
            return true;
        case UITextFieldViewMode::WhileEditing:
            return editing;
        case UITextFieldViewMode::UnlessEditing:
            return !editing;
        // Covers Never.
        default:
            return false;
    }
}

void UITextField::SetLeftView(std::shared_ptr<UIView> view) {
    // The old view has to go before the pointer is replaced, because UpdateSideViews knows only
    // the current views.
    if (leftView_ && leftView_->Superview().get() == this) leftView_->RemoveFromSuperview();
    leftView_ = std::move(view);
    UpdateSideViews();
}

void UITextField::SetLeftViewMode(UITextFieldViewMode mode) {
    leftMode_ = mode;
    UpdateSideViews();
}

void UITextField::SetRightView(std::shared_ptr<UIView> view) {
    if (rightView_ && rightView_->Superview().get() == this) rightView_->RemoveFromSuperview();
    rightView_ = std::move(view);
    UpdateSideViews();
}

void UITextField::SetRightViewMode(UITextFieldViewMode mode) {
    rightMode_ = mode;
    UpdateSideViews();
}

void UITextField::UpdateSideViews() {
    const bool editing = IsEditing();
    // Both views are detached first, so one whose mode no longer fits the editing state
    // disappears. The right is added after the left and so wins a view given for both sides.
    for (const auto& view : {leftView_, rightView_})
        if (view && view->Superview().get() == this) view->RemoveFromSuperview();
    if (leftView_ && Shows(leftMode_, editing)) AddSubview(leftView_);
    if (rightView_ && Shows(rightMode_, editing)) AddSubview(rightView_);
    SetNeedsLayout();
}

void UITextField::LayoutSubviews() {
    const CGRect bounds = Bounds();
    const bool editing = IsEditing();
    if (leftView_ && Shows(leftMode_, editing)) {
        const CGSize size = leftView_->Frame().Size;
        leftView_->SetFrame({0, (bounds.Height() - size.Height) / 2, size.Width, size.Height});
    }
    if (rightView_ && Shows(rightMode_, editing)) {
        const CGSize size = rightView_->Frame().Size;
        // Keeps the view's own size, centred in height at the right edge: 30 wide in a field of
        // 200 starts at 170.
        rightView_->SetFrame(
            {bounds.Width() - size.Width, (bounds.Height() - size.Height) / 2, size.Width, size.Height});
    }
}

void UITextField::PerformTap() {
    if (!Enabled()) return;
    auto keep = SharedFrom<UITextField>(this);
    // Handlers see a fixed order: TouchDown, then the start of editing, then TouchUpInside. A
    // disabled field raises none of them.
    Raise(TouchDown);
    BecomeFirstResponder();
    Raise(TouchUpInside);
}

void UITextField::FirstResponderChanged(bool isFirstResponder) {
    // The side views are updated before the event, so handlers find them matching the new editing
    // state.
    UpdateSideViews();
    Raise(isFirstResponder ? EditingDidBegin : EditingDidEnd);
}

void UITextField::InsertText(const std::string& text) {
    if (text.empty()) return;
    auto keep = SharedFrom<UITextField>(this);
    // Text is added at the end; there is no cursor position.
    text_ += text;
    Raise(EditingChanged);
}

void UITextField::DeleteAll() {
    // Clearing an empty field is no change and raises nothing.
    if (text_.empty()) return;
    text_.clear();
    Raise(EditingChanged);
}

void UITextField::PressReturn() {
    auto keep = SharedFrom<UITextField>(this);
    // Read before the event is raised, since a handler may unsubscribe while it runs. Without
    // subscribers the field keeps the keyboard.
    const bool handled = EditingDidEndOnExit.HasSubscribers();
    Raise(EditingDidEndOnExit);
    if (handled) ResignFirstResponder();
}

UIViewDescription UITextField::Describe() const {
    auto description = UIControl::Describe();
    description.Kind = "text field";
    if (secure_) {
        // A secure field puts the masked form of its text in the description.
        description.Text = MaskedText(text_);
        description.State.push_back("secure");
    } else {
        description.Text = text_;
    }
    if (!placeholder_.empty()) description.Detail = "placeholder " + UIViewDescription::Quote(placeholder_);
    if (IsEditing()) description.State.push_back("editing");
    return description;
}

}  // namespace platform
