/*
 * Keeps the view controllers that a window shows in step with its hierarchy. A new root or a
 * changed hidden flag only requests an appearance step; UpdateAppearance does the work of that
 * step. It settles which controllers should show, loads their views, compares them with visible_,
 * and sends the disappear and appear calls around the swap of the one screen view.
 */
#include "platform/ui/UIWindow.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "platform/core/Environment.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIKitState.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"

namespace platform {

UIWindow::UIWindow() : UIWindow(UIScreen::MainScreen()->Bounds()) {}

UIWindow::UIWindow(CGRect frame) : UIView(frame) {
    // The qualified call skips this class's override, so construction neither registers the window
    // nor requests an appearance step.
    UIView::SetHidden(true);
}

void UIWindow::SetRootViewController(std::shared_ptr<UIViewController> controller) {
    root_ = std::move(controller);
    if (Environment::HasCurrent()) UIKitState::Current().RequestAppearanceUpdate(false);
}

void UIWindow::MakeKeyAndVisible() {
    // For a hidden window this already reaches AddWindow with false; MakeKeyWindow then calls it
    // again with true.
    SetHidden(false);
    MakeKeyWindow();
}

void UIWindow::MakeKeyWindow() {
    UIApplication::SharedApplication()->AddWindow(SharedFrom<UIWindow>(this), true);
}

bool UIWindow::IsKeyWindow() const {
    return UIApplication::SharedApplication()->KeyWindow().get() == this;
}

void UIWindow::SetHidden(bool hidden) {
    if (hidden == Hidden()) return;
    UIView::SetHidden(hidden);
    // Without an owning shared_ptr there is no self to hand over, so the window is shown but not
    // added to the application.
    if (auto self = SharedFrom<UIWindow>(this); self && !hidden)
        UIApplication::SharedApplication()->AddWindow(self, false);
    if (Environment::HasCurrent()) UIKitState::Current().RequestAppearanceUpdate(false);
}

std::vector<std::shared_ptr<UIViewController>> UIWindow::ComputeVisible() const {
    std::vector<std::shared_ptr<UIViewController>> visible;
    // An empty list makes UpdateAppearance treat every controller in visible_ as leaving and
    // remove the screen view.
    if (Hidden() || !root_) return visible;
    std::function<void(const std::shared_ptr<UIViewController>&)> collect = [&](const auto& controller) {
        visible.push_back(controller);
        for (const auto& child : controller->VisibleChildViewControllers()) collect(child);
    };
    collect(root_);
    // A screen presented by any screen on show covers them all; presentations stack.
    for (bool covered = true; covered;) {
        covered = false;
        for (const auto& controller : visible) {
            if (auto presented = controller->PresentedViewController()) {
                // Clearing ends the life of the loop's element, so presented holds its own pointer
                // and the break must follow. If [A, B] is visible and B presents C, the list
                // becomes [C] and the search starts again from there.
                visible.clear();
                collect(presented);
                covered = true;
                break;
            }
        }
    }
    return visible;
}

void UIWindow::ShowScreenView(const std::shared_ptr<UIView>& view) {
    auto current = screenView_.lock();
    // A view that was detached elsewhere fails the superview test and is inserted again.
    if (current == view && (!view || view->Superview().get() == this)) return;
    std::size_t index = 0;
    if (current && current->Superview().get() == this) {
        const auto& subviews = Subviews();
        // The position is read before removal, so the new view takes the old one's place: in
        // [screen, toast] it goes in at 0 and the toast stays above.
        index =
            static_cast<std::size_t>(std::find(subviews.begin(), subviews.end(), current) - subviews.begin());
        current->RemoveFromSuperview();
    }
    screenView_ = view;
    if (view) {
        view->SetFrame(Bounds());
        InsertSubview(view, index);
    }
}

void UIWindow::UpdateAppearance(bool animated) {
    auto& state = UIKitState::Current();
    // Holds the window through the step, since the controllers' calls may drop other references to
    // it.
    auto keep = SharedFrom<UIWindow>(this);
    // Loading a view may change the hierarchy (a screen pushing another as it loads): look
    // again until loading changes nothing.
    std::vector<std::shared_ptr<UIViewController>> desired;
    for (int round = 0;; ++round) {
        if (round == 100) throw std::logic_error("screens keep changing the hierarchy while they load");
        // Read before the list is computed, so a change made by any View() call below shows as a
        // difference and forces another round.
        const auto generation = state.Generation();
        desired = ComputeVisible();
        for (const auto& controller : desired) controller->View();
        if (generation == state.Generation()) break;
    }
    auto contains = [](const auto& list, const auto& controller) {
        return std::find(list.begin(), list.end(), controller) != list.end();
    };
    std::vector<std::shared_ptr<UIViewController>> leaving, arriving;
    for (const auto& controller : visible_)
        if (!contains(desired, controller)) leaving.push_back(controller);
    for (const auto& controller : desired)
        if (!contains(visible_, controller)) arriving.push_back(controller);
    // Stored before the calls below, so they already see the new list. Going from [A, B] to [A,
    // C], B leaves, C arrives and A gets no appearance call.
    visible_ = desired;

    for (const auto& controller : leaving) controller->ViewWillDisappear(animated);
    for (const auto& controller : arriving) controller->ViewWillAppear(animated);
    // The hierarchy may have changed in those calls; the views follow what was decided here,
    // and a further step follows the change.
    for (const auto& controller : desired) controller->ArrangeChildViews();
    ShowScreenView(desired.empty() ? nullptr : desired.front()->View());
    for (const auto& controller : leaving) controller->ViewDidDisappear(animated);
    for (const auto& controller : arriving) controller->ViewDidAppear(animated);
}

UIViewDescription UIWindow::Describe() const {
    UIViewDescription description;
    description.Kind = "window";
    description.Listed = false;
    return description;
}

}  // namespace platform
