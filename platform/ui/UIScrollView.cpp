/*
 * Scrolls by moving the origin of the view's bounds, so the offset has no field of its own.
 * Swipes, inset changes and ScrollRectToVisible all end in SetContentOffset, which tells the
 * delegate about real changes only. It stores any offset it is given; Swipe does its own limiting.
 */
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

CGPoint UIScrollView::MinimumContentOffset() const {
    return {-contentInset_.Left, -contentInset_.Top};
}

CGPoint UIScrollView::MaximumContentOffset() const {
    const CGSize size = Bounds().Size;
    const CGPoint least = MinimumContentOffset();
    // With content 1000 high, a view of 568 and insets of 64 and 49, the largest offset is 1000 -
    // 568 + 49 = 481. Content 100 high would give -419, so the resting -64 wins.
    return {std::max<CGFloat>(least.X, contentSize_.Width - size.Width + contentInset_.Right),
            std::max<CGFloat>(least.Y, contentSize_.Height - size.Height + contentInset_.Bottom)};
}

void UIScrollView::Swipe(CGPoint distance) {
    const CGPoint least = MinimumContentOffset();
    const CGPoint most = MaximumContentOffset();
    const CGPoint from = ContentOffset();
    // An offset already beyond the content (set by the code) is not pulled back by a swipe.
    auto move = [](CGFloat at, CGFloat by, CGFloat low, CGFloat high) {
        const CGFloat to = at + by;
        // With a limit of 481 and an offset of 600, a swipe by 50 stays at 600, while one by -50
        // goes to 550.
        if (by > 0) return std::max(at, std::min(to, high));
        if (by < 0) return std::min(at, std::max(to, low));
        return at;
    };
    const CGPoint to{move(from.X, distance.X, least.X, most.X), move(from.Y, distance.Y, least.Y, most.Y)};
    // The delegate's code may drop the last reference to this view. Holding the delegate too means
    // the same object hears the start and the end of the drag.
    auto keep = SharedFrom<UIScrollView>(this);
    auto delegate = Delegate();
    if (delegate) delegate->DraggingStarted(*this);
    SetContentOffset(to, false);
    if (delegate) delegate->DraggingEnded(*this, false);
}

void UIScrollView::SetContentInset(UIEdgeInsets insets) {
    CGPoint offset = ContentOffset();
    // A view at rest stays at rest: raising the top inset from 0 to 64 takes the offset from 0 to
    // -64.
    offset.Y -= insets.Top - contentInset_.Top;
    offset.X -= insets.Left - contentInset_.Left;
    // Stored before the offset moves, so Scrolled already sees the new insets.
    contentInset_ = insets;
    if (offset != ContentOffset()) SetContentOffset(offset, false);
}

void UIScrollView::ScrollRectToVisible(CGRect rect, bool animated) {
    CGPoint offset = ContentOffset();
    const CGSize size = Bounds().Size;
    const UIEdgeInsets& in = contentInset_;
    // The far edges come first and the near ones second, so a rectangle too large to fit shows its
    // top left.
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
    // Scrolled content shows elsewhere than laid out: say by how much. At rest the offset
    // makes room for the top and left insets.
    if (const CGPoint offset = ContentOffset(); offset != MinimumContentOffset()) {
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
