#include "platform/ui/UIScrollView.h"

#include <algorithm>
#include <sstream>

#include "platform/ui/SharedFrom.h"

namespace platform {

void UIScrollView::SetContentOffset(CGPoint offset, bool) {
    if (offset == ContentOffset()) return;
    SetBounds({offset, Bounds().Size});
    if (auto delegate = Delegate()) delegate->Scrolled(*this);
}

CGPoint UIScrollView::MaximumContentOffset() const {
    const CGSize size = Bounds().Size;
    return {std::max<CGFloat>(0, contentSize_.Width - size.Width),
            std::max<CGFloat>(0, contentSize_.Height - size.Height)};
}

void UIScrollView::Swipe(CGPoint distance) {
    const CGPoint most = MaximumContentOffset();
    const CGPoint from = ContentOffset();
    // An offset already beyond the content (set by the code) is not pulled back by a swipe.
    auto move = [](CGFloat at, CGFloat by, CGFloat limit) {
        const CGFloat to = at + by;
        if (by > 0) return std::max(at, std::min(to, limit));
        if (by < 0) return std::min(at, std::max<CGFloat>(to, 0));
        return at;
    };
    const CGPoint to{move(from.X, distance.X, most.X), move(from.Y, distance.Y, most.Y)};
    auto keep = SharedFrom<UIScrollView>(this);
    auto delegate = Delegate();
    if (delegate) delegate->DraggingStarted(*this);
    SetContentOffset(to, false);
    if (delegate) delegate->DraggingEnded(*this, false);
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
    // Scrolled content shows elsewhere than laid out: say by how much.
    if (const CGPoint offset = ContentOffset(); offset.X != 0 || offset.Y != 0) {
        auto number = [](CGFloat value) {
            std::ostringstream text;
            text << value;
            return text.str();
        };
        description.Detail = "scrolled to " + number(offset.X) + "," + number(offset.Y);
    }
    return description;
}

}  // namespace platform
