/*
 * Keeps the child screens, the selected index and the tab bar in step. A change of children or
 * selection first rebuilds the bar through SyncTabBar, then requests an appearance update;
 * ArrangeChildViews puts the selected screen's view in place. Taps come back from the bar through
 * TabTapped.
 */
#include "platform/ui/UITabBarController.h"

#include <algorithm>

#include "platform/ui/SharedFrom.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"

namespace platform {

namespace {
constexpr CGFloat TabBarHeight = 49;
}

UITabBarController::UITabBarController() : tabBar_(std::make_shared<UITabBar>()) {
    tabBar_->SetAutoresizingMask(UIViewAutoresizing::FlexibleWidth | UIViewAutoresizing::FlexibleTopMargin);
}

void UITabBarController::LoadView() {
    const CGRect bounds = UIScreen::MainScreen()->Bounds();
    auto view = std::make_shared<UIView>(bounds);
    view->SetAutoresizingMask(UIViewAutoresizing::FlexibleDimensions);
    // On a screen 568 high the bar starts at 519; its autoresizing mask then keeps it at the
    // bottom when the view's size changes.
    tabBar_->SetFrame({0, bounds.Height() - TabBarHeight, bounds.Width(), TabBarHeight});
    view->AddSubview(tabBar_);
    SetView(std::move(view));
    SyncTabBar();
}

void UITabBarController::SetViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers,
                                            bool animated) {
    // Walks a copy, so that taking children out of the list cannot disturb the loop.
    for (const auto& old : std::vector(Children())) ReleaseChild(old);
    for (const auto& controller : controllers)
        if (controller) AdoptChild(controller);
    if (Children().empty()) {
        selected_ = NoSelection;
    } else if (selected_ == NoSelection || selected_ >= Children().size()) {
        selected_ = 0;
    }
    SyncTabBar();
    RequestAppearanceUpdate(animated);
}

void UITabBarController::SetSelectedIndex(std::size_t index) {
    if (index >= Children().size() || index == selected_) return;
    selected_ = index;
    SyncTabBar();
    RequestAppearanceUpdate(false);
}

std::shared_ptr<UIViewController> UITabBarController::SelectedViewController() const {
    // NoSelection is the largest std::size_t, so it fails this test and gives null.
    return selected_ < ChildViewControllers().size() ? ChildViewControllers()[selected_] : nullptr;
}

void UITabBarController::SetSelectedViewController(const std::shared_ptr<UIViewController>& controller) {
    auto it = std::find(Children().begin(), Children().end(), controller);
    if (it != Children().end()) SetSelectedIndex(static_cast<std::size_t>(it - Children().begin()));
}

void UITabBarController::TabTapped(std::size_t index) {
    if (index == selected_) {
        // Tapping the selected tab again unwinds its stack; a screen that is no navigation
        // controller stays as it is.
        if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(SelectedViewController()))
            navigation->PopToRootViewController(true);
        return;
    }
    SetSelectedIndex(index);
}

void UITabBarController::SyncTabBar() {
    std::vector<std::shared_ptr<UITabBarItem>> items;
    for (const auto& child : Children()) items.push_back(child->TabBarItem());
    // The bar keeps this callback and the controller owns the bar, so a strong pointer would be a
    // cycle.
    std::weak_ptr<UITabBarController> self = SharedFrom<UITabBarController>(this);
    tabBar_->SetItems(std::move(items), [self](std::size_t index) {
        if (auto tabs = self.lock()) tabs->TabTapped(index);
    });
    tabBar_->SetSelectedIndex(selected_);
}

std::vector<std::shared_ptr<UIViewController>> UITabBarController::VisibleChildViewControllers() const {
    auto selected = SelectedViewController();
    if (!selected) return {};
    return {selected};
}

void UITabBarController::ArrangeChildViews() {
    auto view = View();
    auto selected = SelectedViewController();
    std::shared_ptr<UIView> content = selected ? selected->View() : nullptr;
    // Only views that belong to a view controller are taken out, so plain views added to this one
    // stay.
    for (const auto& subview : std::vector(view->Subviews()))
        if (subview != tabBar_ && subview != content && subview->OwningViewController())
            subview->RemoveFromSuperview();
    if (content && content->Superview() != view) {
        // The content fills the whole view and goes in at the back, so the tab bar lies over its
        // lower edge. Content already in place keeps its frame.
        content->SetFrame(view->Bounds());
        view->InsertSubview(content, 0);
    }
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(selected);
    // Without a navigation controller the cast gives null and the bar shows.
    tabBar_->SetHidden(navigation && navigation->HidesBottomBar());
    tabBar_->SetSelectedIndex(selected_);
}

}  // namespace platform
