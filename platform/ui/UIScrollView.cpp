#include "platform/ui/UIScrollView.h"

namespace platform {

void UIScrollView::SetContentOffset(CGPoint offset, bool) {
    SetBounds({offset, Bounds().Size});
}

void UIScrollView::SetContentInset(UIEdgeInsets insets) {
    CGPoint offset = ContentOffset();
    offset.Y -= insets.Top - contentInset_.Top;
    offset.X -= insets.Left - contentInset_.Left;
    contentInset_ = insets;
    if (offset != ContentOffset()) SetContentOffset(offset, false);
}

void UIScrollView::ScrollRectToVisible(CGRect rect, bool animated) {
    CGPoint offset = ContentOffset();
    const CGSize size = Bounds().Size;
    const UIEdgeInsets& in = contentInset_;
    if (rect.GetMaxX() > offset.X + size.Width - in.Right) offset.X = rect.GetMaxX() - size.Width + in.Right;
    if (rect.GetMinX() < offset.X + in.Left) offset.X = rect.GetMinX() - in.Left;
    if (rect.GetMaxY() > offset.Y + size.Height - in.Bottom)
        offset.Y = rect.GetMaxY() - size.Height + in.Bottom;
    if (rect.GetMinY() < offset.Y + in.Top) offset.Y = rect.GetMinY() - in.Top;
    if (offset != ContentOffset()) SetContentOffset(offset, animated);
}

UIViewDescription UIScrollView::Describe() const {
    auto description = UIView::Describe();
    description.Kind = "scroll view";
    description.Listed = true;
    return description;
}

}  // namespace platform
