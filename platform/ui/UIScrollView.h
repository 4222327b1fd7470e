#pragma once

#include "platform/ui/UIEdgeInsets.h"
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
    void SetContentOffset(CGPoint offset, bool animated = false);
    bool ScrollEnabled() const { return scrollEnabled_; }
    void SetScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    // Room around the content that bars laid over the scroll view take: the content starts
    // below the top inset. Changing it keeps what shows where it is on the screen.
    UIEdgeInsets ContentInset() const { return contentInset_; }
    void SetContentInset(UIEdgeInsets insets);
    // Scrolls as little as needed for the rectangle (in content coordinates) to show
    // between the insets.
    void ScrollRectToVisible(CGRect rect, bool animated);

    UIViewDescription Describe() const override;

  private:
    CGSize contentSize_;
    UIEdgeInsets contentInset_;
    bool scrollEnabled_ = true;
};

}  // namespace platform
