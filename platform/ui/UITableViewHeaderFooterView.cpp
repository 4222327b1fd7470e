/*
 * Shows a section's title in one gray label, with a slightly smaller font for footers.
 */
#include "platform/ui/UITableViewHeaderFooterView.h"

namespace platform {

UITableViewHeaderFooterView::UITableViewHeaderFooterView(bool footer)
    : footer_(footer), textLabel_(std::make_shared<UILabel>()) {
    textLabel_->SetFont(UIFont::SystemFontOfSize(footer ? 13 : 14));
    textLabel_->SetTextColor(UIColor::Gray());
    AddSubview(textLabel_);
}

void UITableViewHeaderFooterView::LayoutSubviews() {
    const CGRect bounds = Bounds();
    // Leaves 15 points free at each side: a width of 320 gives a label from 15 to 305.
    textLabel_->SetFrame({15, 0, bounds.Width() - 30, bounds.Height()});
}

UIViewDescription UITableViewHeaderFooterView::Describe() const {
    // Starts from an empty description, not from UIView's.
    UIViewDescription description;
    description.Kind = footer_ ? "section footer" : "section header";
    description.Text = textLabel_->Text();
    return description;
}

}  // namespace platform
