#pragma once

#include <memory>

#include "platform/ui/UIEdgeInsets.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UIView.h"

namespace platform {

// A view whose content may be larger than itself; the content offset is the bounds origin.
class UIScrollView : public UIView {
  public:
    UIScrollView() = default;
    explicit UIScrollView(CGRect frame) : UIView(frame) {}

    CGSize ContentSize() const { return contentSize_; }
    void SetContentSize(CGSize size) { contentSize_ = size; }
    CGPoint ContentOffset() const { return Bounds().Origin; }
    // Tells the delegate's Scrolled when the offset changes.
    void SetContentOffset(CGPoint offset, bool animated = false);
    // The offset at rest, which leaves room for the top and left insets.
    CGPoint MinimumContentOffset() const;
    // The largest offset the content size and insets allow (the resting one where the
    // content fits).
    CGPoint MaximumContentOffset() const;
    bool ScrollEnabled() const { return scrollEnabled_; }
    void SetScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    // Room around the content that bars laid over the scroll view take: the content starts
    // below the top inset. Changing it keeps what shows where it is on the screen.
    UIEdgeInsets ContentInset() const { return contentInset_; }
    void SetContentInset(UIEdgeInsets insets);
    // Scrolls as little as needed for the rectangle (in content coordinates) to show
    // between the insets.
    void ScrollRectToVisible(CGRect rect, bool animated);
    // A person's swipe that moves the content by the distance, kept within the content size:
    // the delegate hears DraggingStarted, Scrolled (when the offset changes), DraggingEnded.
    void Swipe(CGPoint distance);

    // Held weakly, as the toolkit does.
    std::shared_ptr<UIScrollViewDelegate> Delegate() const { return delegate_.lock(); }
    void SetDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate) { delegate_ = delegate; }

    UIViewDescription Describe() const override;

  private:
    CGSize contentSize_;
    std::weak_ptr<UIScrollViewDelegate> delegate_;
    UIEdgeInsets contentInset_;
    bool scrollEnabled_ = true;
};

}  // namespace platform
