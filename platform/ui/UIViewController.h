#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/NSObject.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UIView.h"

namespace platform {

class UINavigationController;
class UITabBarController;

// A screen: its view (loaded once, on first access: LoadView, then ViewDidLoad), its
// appearance life cycle, outlets bound by its interface file, its navigation and tab bar
// items, child controllers and modal presentation.
//
// Appearance: after a change of the controller hierarchy (push, pop, tab switch, present,
// dismiss, a window's root) one step on the main loop lets the screens that left the
// window's visible set disappear and the new ones appear, outer containers first:
// ViewWillDisappear of the leaving ones, ViewWillAppear of the arriving ones, then the views
// move, then ViewDidDisappear and ViewDidAppear. A full-screen modal covers everything
// below it. Transitions take no time; the animated flag is passed on.
//
// Overrides of the life-cycle operations call the base operation first.
class UIViewController : public NSObject {
  public:
    UIViewController() = default;
    // Loads its views from the interface file registered under the name (InterfaceFiles).
    explicit UIViewController(std::string nibName) : nibName_(std::move(nibName)) {}
    ~UIViewController() override;
    UIViewController(const UIViewController&) = delete;
    UIViewController& operator=(const UIViewController&) = delete;

    // --- The view.
    std::shared_ptr<UIView> View();
    void SetView(std::shared_ptr<UIView> view);
    bool IsViewLoaded() const { return view_ != nullptr; }
    const std::string& NibName() const { return nibName_; }
    // Makes the view: from the interface file when there is one, else a plain view over the
    // main screen's bounds. Overrides set it with SetView.
    virtual void LoadView();

    // --- Life cycle.
    virtual void ViewDidLoad() {}
    virtual void ViewWillAppear(bool /*animated*/) {}
    virtual void ViewDidAppear(bool /*animated*/) {}
    virtual void ViewWillDisappear(bool /*animated*/) {}
    virtual void ViewDidDisappear(bool /*animated*/) {}
    virtual void DidReceiveMemoryWarning() {}

    // --- Outlets: named views of the interface file.
    std::shared_ptr<UIView> Outlet(const std::string& name) const;
    template <typename T>
    std::shared_ptr<T> Outlet(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(Outlet(name));
    }
    void SetOutlet(const std::string& name, std::shared_ptr<UIView> view);

    // --- Title and bar items. Setting the title sets the navigation item's and tab bar
    // item's titles too.
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title);
    std::shared_ptr<UINavigationItem> NavigationItem();
    std::shared_ptr<UITabBarItem> TabBarItem();
    void SetTabBarItem(std::shared_ptr<UITabBarItem> item) { tabBarItem_ = std::move(item); }
    // Shown in the navigation controller's toolbar while this screen is on top.
    const std::vector<std::shared_ptr<UIBarButtonItem>>& ToolbarItems() const { return toolbarItems_; }
    void SetToolbarItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool animated = false);
    // Asks an enclosing tab bar controller to hide its tab bar while this screen is pushed.
    // Read when a push or pop starts: the tab bar hides when the stack holds more than one
    // screen and any of them asks for it at that moment.
    bool HidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void SetHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

    // --- Containment.
    std::shared_ptr<UIViewController> ParentViewController() const;
    const std::vector<std::shared_ptr<UIViewController>>& ChildViewControllers() const { return children_; }
    virtual void AddChildViewController(std::shared_ptr<UIViewController> child);
    void RemoveFromParentViewController();
    // The nearest enclosing navigation controller or tab bar controller, if any.
    std::shared_ptr<UINavigationController> NavigationController() const;
    std::shared_ptr<UITabBarController> TabBarController() const;

    // --- Modal presentation: full screen, over everything of the window. Presenting while
    // already presenting is refused with a console warning. The completion runs after the
    // appearance step.
    void PresentViewController(std::shared_ptr<UIViewController> controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller presents, or, when it presents nothing, this
    // controller from its presenter.
    void DismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<UIViewController> PresentedViewController() const { return presented_; }
    std::shared_ptr<UIViewController> PresentingViewController() const;

  protected:
    // Containers: the children whose views show now (default: loaded children inside this
    // view), and putting their views in place during the appearance step.
    virtual std::vector<std::shared_ptr<UIViewController>> VisibleChildViewControllers() const;
    virtual void ArrangeChildViews() {}
    // Adds or removes a child without the container's own rules.
    void AdoptChild(const std::shared_ptr<UIViewController>& child);
    void ReleaseChild(const std::shared_ptr<UIViewController>& child);
    std::vector<std::shared_ptr<UIViewController>>& Children() { return children_; }
    static void RequestAppearanceUpdate(bool animated);

  private:
    friend class UIWindow;
    friend class UINavigationController;
    friend class UITabBarController;

    std::string nibName_;
    std::shared_ptr<UIView> view_;
    bool loadingView_ = false;
    std::map<std::string, std::shared_ptr<UIView>> outlets_;
    std::string title_;
    std::shared_ptr<UINavigationItem> navigationItem_;
    std::shared_ptr<UITabBarItem> tabBarItem_;
    std::vector<std::shared_ptr<UIBarButtonItem>> toolbarItems_;
    bool hidesBottomBarWhenPushed_ = false;
    UIViewController* parent_ = nullptr;  // cleared by the parent (after the appearance step of a pop)
    std::vector<std::shared_ptr<UIViewController>> children_;
    std::shared_ptr<UIViewController> presented_;
    // Kept through the appearance step of a dismissal, as the toolkit keeps it during the transition.
    std::weak_ptr<UIViewController> presenting_;
};

}  // namespace platform
