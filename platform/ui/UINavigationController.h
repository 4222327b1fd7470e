#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIViewController.h"

namespace platform {

// A stack of screens: the top one shows, under a navigation bar (title, back button, bar
// items) and over a toolbar (the top screen's toolbar items; hidden by default). The stack
// changes at once; the screens appear and disappear in the next appearance step.
class UINavigationController : public UIViewController {
  public:
    UINavigationController();
    ~UINavigationController() override;

    // Pushing a screen that is already on the stack fails with std::invalid_argument.
    void PushViewController(std::shared_ptr<UIViewController> controller, bool animated);
    // Null (and nothing happens) when only the root is left.
    std::shared_ptr<UIViewController> PopViewController(bool animated);
    std::vector<std::shared_ptr<UIViewController>> PopToRootViewController(bool animated);
    std::vector<std::shared_ptr<UIViewController>> PopToViewController(
        const std::shared_ptr<UIViewController>& controller, bool animated);
    // The stack, root first.
    const std::vector<std::shared_ptr<UIViewController>>& ViewControllers() const {
        return ChildViewControllers();
    }
    void SetViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated);
    std::shared_ptr<UIViewController> TopViewController() const;
    // The top screen, or what it presents.
    std::shared_ptr<UIViewController> VisibleViewController() const;

    // A child added to a navigation controller goes onto its stack (the root when it is empty).
    void AddChildViewController(std::shared_ptr<UIViewController> child) override;

    bool NavigationBarHidden() const { return navigationBar_->Hidden(); }
    void SetNavigationBarHidden(bool hidden, bool animated);
    bool ToolbarHidden() const { return toolbar_->Hidden(); }
    void SetToolbarHidden(bool hidden, bool animated);
    const std::shared_ptr<UINavigationBar>& NavigationBar() const { return navigationBar_; }
    const std::shared_ptr<UIToolbar>& Toolbar() const { return toolbar_; }

    // Whether an enclosing tab bar hides for this stack, as decided at the last push or pop.
    bool HidesBottomBar() const { return hidesBottomBar_; }

    void LoadView() override;

  protected:
    std::vector<std::shared_ptr<UIViewController>> VisibleChildViewControllers() const override;
    void ArrangeChildViews() override;

  private:
    friend class UIViewController;
    // The bars follow the stack and the top screen's items.
    void SyncBars();
    // The top screen's scroll view (when that is its view) keeps its content clear of the bars.
    void AdjustContentInsets();
    void StackChanged(bool animated);
    void Depart(const std::shared_ptr<UIViewController>& screen);

    std::shared_ptr<UINavigationBar> navigationBar_;
    std::shared_ptr<UIToolbar> toolbar_;
    bool hidesBottomBar_ = false;
    std::vector<std::shared_ptr<UIViewController>> departing_;
};

}  // namespace platform
