#include "platform/ui/UIScrollView.h"

namespace platform {

void UIScrollView::SetContentOffset(CGPoint offset, bool) {
    SetBounds({offset, Bounds().Size});
}

void UIScrollView::ScrollRectToVisible(CGRect rect, bool animated) {
    CGPoint offset = ContentOffset();
    const CGSize size = Bounds().Size;
    if (rect.GetMaxX() > offset.X + size.Width) offset.X = rect.GetMaxX() - size.Width;
    if (rect.GetMinX() < offset.X) offset.X = rect.GetMinX();
    if (rect.GetMaxY() > offset.Y + size.Height) offset.Y = rect.GetMaxY() - size.Height;
    if (rect.GetMinY() < offset.Y) offset.Y = rect.GetMinY();
    if (offset != ContentOffset()) SetContentOffset(offset, animated);
}

UIViewDescription UIScrollView::Describe() const {
    auto description = UIView::Describe();
    description.Kind = "scroll view";
    description.Listed = true;
    return description;
}

}  // namespace platform
