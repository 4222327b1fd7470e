#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIView.h"

namespace platform {

// A bar of bar button items laid out from left to right; flexible spaces share the room
// the other items leave.
class UIToolbar : public UIView {
  public:
    UIToolbar() = default;
    explicit UIToolbar(CGRect frame) : UIView(frame) {}

    const std::vector<std::shared_ptr<UIBarButtonItem>>& Items() const { return items_; }
    void SetItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool animated = false);
    UIColor BarTintColor() const { return barTint_; }
    void SetBarTintColor(const UIColor& color) { barTint_ = color; }
    // The colour of the items' titles.
    UIColor TintColor() const { return tint_; }
    void SetTintColor(const UIColor& color) { tint_ = color; }

    void LayoutSubviews() override;
    // Fills the bar with its tint.
    void Draw(CGRect rect) override;
    UIViewDescription Describe() const override;

  private:
    std::vector<std::shared_ptr<UIBarButtonItem>> items_;
    std::vector<std::shared_ptr<UIView>> itemViews_;
    UIColor barTint_ = UIColor::FromRGB(247, 247, 247);
    UIColor tint_ = UIColor::FromRGB(0, 122, 255);
};

}  // namespace platform
