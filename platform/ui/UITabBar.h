#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UIView.h"

namespace platform {

// The bar of tabs at the bottom of a tab bar controller; the items share its width.
class UITabBar : public UIView {
  public:
    UITabBar() = default;
    explicit UITabBar(CGRect frame) : UIView(frame) {}

    const std::vector<std::shared_ptr<UITabBarItem>>& Items() const { return items_; }
    // A tap on an enabled tab runs select with its index.
    void SetItems(std::vector<std::shared_ptr<UITabBarItem>> items, std::function<void(std::size_t)> select);
    std::size_t SelectedIndex() const { return selected_; }
    void SetSelectedIndex(std::size_t index) { selected_ = index; }
    std::shared_ptr<UITabBarItem> SelectedItem() const;

    void LayoutSubviews() override;
    UIViewDescription Describe() const override;

  private:
    std::vector<std::shared_ptr<UITabBarItem>> items_;
    std::vector<std::shared_ptr<UIView>> itemViews_;
    std::size_t selected_ = 0;
};

}  // namespace platform
