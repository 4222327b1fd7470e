#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UITabBar.h"
#include "platform/ui/UIViewController.h"

namespace platform {

// Screens side by side, one shown at a time, chosen by the tab bar at the bottom. The tab
// bar hides while the selected tab's navigation stack asks for it (hides-bottom-bar).
class UITabBarController : public UIViewController {
  public:
    static constexpr std::size_t NoSelection = static_cast<std::size_t>(-1);

    UITabBarController();

    const std::vector<std::shared_ptr<UIViewController>>& ViewControllers() const {
        return ChildViewControllers();
    }
    // The first tab is selected unless the selected index is still valid.
    void SetViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers,
                            bool animated = false);
    std::size_t SelectedIndex() const { return selected_; }
    // Out of range: nothing changes.
    void SetSelectedIndex(std::size_t index);
    std::shared_ptr<UIViewController> SelectedViewController() const;
    void SetSelectedViewController(const std::shared_ptr<UIViewController>& controller);
    const std::shared_ptr<UITabBar>& TabBar() const { return tabBar_; }

    void LoadView() override;

  protected:
    std::vector<std::shared_ptr<UIViewController>> VisibleChildViewControllers() const override;
    void ArrangeChildViews() override;

  private:
    void SyncTabBar();
    // A person's tap on a tab: selects it; the selected navigation tab goes back to its root.
    void TabTapped(std::size_t index);

    std::shared_ptr<UITabBar> tabBar_;
    std::size_t selected_ = NoSelection;
};

}  // namespace platform
