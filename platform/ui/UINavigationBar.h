#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIView.h"

namespace platform {

// The bar at the top of a navigation stack: the top item's title and items, and a back
// button (titled by the item below) while more than one item is on the bar.
class UINavigationBar : public UIView {
  public:
    UINavigationBar() = default;
    explicit UINavigationBar(CGRect frame) : UIView(frame) {}
    ~UINavigationBar() override;

    // Bottom to top, as the navigation controller stacks its screens.
    const std::vector<std::shared_ptr<UINavigationItem>>& Items() const { return items_; }
    void SetItems(std::vector<std::shared_ptr<UINavigationItem>> items, bool animated = false);
    std::shared_ptr<UINavigationItem> TopItem() const;
    std::shared_ptr<UINavigationItem> BackItem() const;
    // What a tap on the back button does (the navigation controller pops).
    void SetBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    // Empty when no back button shows; else the back item's back bar button title, its
    // title, or "Back".
    std::string BackButtonTitle() const;
    UIColor BarTintColor() const { return barTint_; }
    void SetBarTintColor(const UIColor& color) { barTint_ = color; }

    void LayoutSubviews() override;
    UIViewDescription Describe() const override;

  private:
    void Rebuild();
    void Unsubscribe();

    std::vector<std::shared_ptr<UINavigationItem>> items_;
    std::vector<std::shared_ptr<UIView>> itemViews_;
    std::shared_ptr<UIView> backView_;
    std::function<void()> backAction_;
    UIColor barTint_ = UIColor::FromRGB(247, 247, 247);
};

}  // namespace platform
