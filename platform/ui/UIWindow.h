#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIView.h"

namespace platform {

class UIViewController;

// The top of a view hierarchy. Its root view controller's view (or, while screens are
// presented, the topmost presented screen's view) fills it; other views added to the window
// (toasts, banners) stand above. A new window is hidden until MakeKeyAndVisible.
class UIWindow : public UIView {
  public:
    UIWindow();
    explicit UIWindow(CGRect frame);

    std::shared_ptr<UIViewController> RootViewController() const { return root_; }
    void SetRootViewController(std::shared_ptr<UIViewController> controller);
    // Shows the window, makes it the key window and one of the application's windows.
    void MakeKeyAndVisible();
    void MakeKeyWindow();
    bool IsKeyWindow() const;
    void SetHidden(bool hidden) override;

    // The screens on show in this window, outer containers first (after the last
    // appearance step).
    const std::vector<std::shared_ptr<UIViewController>>& VisibleViewControllers() const { return visible_; }

    UIViewDescription Describe() const override;

  private:
    friend class UIKitState;
    // The appearance step of this window.
    void UpdateAppearance(bool animated);
    std::vector<std::shared_ptr<UIViewController>> ComputeVisible() const;
    void ShowScreenView(const std::shared_ptr<UIView>& view);

    std::shared_ptr<UIViewController> root_;
    std::vector<std::shared_ptr<UIViewController>> visible_;
    std::weak_ptr<UIView> screenView_;
};

}  // namespace platform
