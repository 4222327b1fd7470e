#pragma once

#include "platform/ui/UIView.h"

namespace platform {

enum class UIActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

// A spinner: 37 points square in the large style, 20 otherwise. With hides-when-stopped
// (the default) it is hidden while it does not animate.
class UIActivityIndicatorView : public UIView {
  public:
    explicit UIActivityIndicatorView(
        UIActivityIndicatorViewStyle style = UIActivityIndicatorViewStyle::White);

    UIActivityIndicatorViewStyle Style() const { return style_; }
    UIColor Color() const { return color_; }
    void SetColor(const UIColor& color) { color_ = color; }
    void StartAnimating();
    void StopAnimating();
    bool IsAnimating() const { return animating_; }
    bool HidesWhenStopped() const { return hidesWhenStopped_; }
    void SetHidesWhenStopped(bool hides);

    UIViewDescription Describe() const override;

  private:
    UIActivityIndicatorViewStyle style_;
    UIColor color_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};

}  // namespace platform
