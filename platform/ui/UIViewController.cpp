/*
 * Ties a screen to its lazily loaded view, its containers and the screens it presents. View()
 * drives the loading through LoadView and SetView. Presenting, dismissing and leaving a parent
 * rewire the links at once and then ask UIKitState for an appearance update, with completions
 * queued to follow it. Links downwards (children, presented screen) own their target; links back
 * are raw or weak, so they have to be cleared or checked whenever the downward link goes.
 */
#include "platform/ui/UIViewController.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIKitState.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarController.h"

namespace platform {

// The view and the children are shared and may outlive this controller, so their raw pointers back
// to it are cleared here.
UIViewController::~UIViewController() {
    if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
    for (auto& child : children_) child->parent_ = nullptr;
}

std::shared_ptr<UIView> UIViewController::View() {
    if (view_) return view_;
    // A LoadView that calls View() instead of SetView would otherwise recurse without end.
    if (loadingView_) throw std::logic_error("the view was asked for while it was being loaded");
    loadingView_ = true;
    try {
        LoadView();
    } catch (...) {
        // Cleared on failure too, so that a later call can try the load again.
        loadingView_ = false;
        throw;
    }
    loadingView_ = false;
    if (!view_) throw std::logic_error("LoadView did not set a view");
    if (auto self = SharedFrom<UIViewController>(this); self && Environment::HasCurrent())
        UIKitState::Current().RegisterController(self);
    // view_ is set by now, so an override may call View() and gets the view back without a second
    // load.
    ViewDidLoad();
    return view_;
}

void UIViewController::SetView(std::shared_ptr<UIView> view) {
    // The old view is let go only if it still points here; another controller may have taken it
    // over in the meantime.
    if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
    view_ = std::move(view);
    if (view_) view_->controller_ = this;
}

void UIViewController::LoadView() {
    if (!nibName_.empty()) {
        InterfaceFiles::Load(nibName_, *this);
        return;
    }
    auto view = std::make_shared<UIView>(UIScreen::MainScreen()->Bounds());
    view->SetAutoresizingMask(UIViewAutoresizing::FlexibleDimensions);
    SetView(std::move(view));
}

// An unknown name gives null. The lookup does not load the view, so outlets bound by the interface
// file are found only after View() has run.
std::shared_ptr<UIView> UIViewController::Outlet(const std::string& name) const {
    auto it = outlets_.find(name);
    return it == outlets_.end() ? nullptr : it->second;
}

void UIViewController::SetOutlet(const std::string& name, std::shared_ptr<UIView> view) {
    outlets_[name] = std::move(view);
}

void UIViewController::SetTitle(std::string title) {
    title_ = std::move(title);
    NavigationItem()->SetTitle(title_);
    // A tab bar item is not created just for the title: one made later by TabBarItem() starts with
    // title_.
    if (tabBarItem_) tabBarItem_->SetTitle(title_);
}

std::shared_ptr<UINavigationItem> UIViewController::NavigationItem() {
    if (!navigationItem_) navigationItem_ = std::make_shared<UINavigationItem>(title_);
    return navigationItem_;
}

std::shared_ptr<UITabBarItem> UIViewController::TabBarItem() {
    if (!tabBarItem_) tabBarItem_ = std::make_shared<UITabBarItem>(title_, nullptr);
    return tabBarItem_;
}

void UIViewController::SetToolbarItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool) {
    toolbarItems_ = std::move(items);
    // Only the top screen's items are on show, so a change on a covered screen waits until the
    // bars are next synced.
    if (auto navigation = NavigationController(); navigation && navigation->TopViewController().get() == this)
        navigation->SyncBars();
}

std::shared_ptr<UIViewController> UIViewController::ParentViewController() const {
    return SharedFrom<UIViewController>(parent_);
}

void UIViewController::AddChildViewController(std::shared_ptr<UIViewController> child) {
    AdoptChild(child);
}

void UIViewController::AdoptChild(const std::shared_ptr<UIViewController>& child) {
    if (!child || child.get() == this) return;
    if (std::find(children_.begin(), children_.end(), child) != children_.end()) return;
    // The old parent must drop the child first, or the child would stand in two lists while its
    // parent_ names just one of them.
    if (child->parent_ != nullptr && child->parent_ != this) child->RemoveFromParentViewController();
    child->parent_ = this;
    children_.push_back(child);
}

void UIViewController::ReleaseChild(const std::shared_ptr<UIViewController>& child) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    // A child already adopted elsewhere keeps its new parent.
    if (child->parent_ == this) child->parent_ = nullptr;
}

void UIViewController::RemoveFromParentViewController() {
    if (parent_ == nullptr) return;
    // The parent's list may hold the last reference; self keeps this object alive until the
    // function returns.
    auto self = SharedFrom<UIViewController>(this);
    parent_->ReleaseChild(self);
    RequestAppearanceUpdate(false);
}

std::shared_ptr<UINavigationController> UIViewController::NavigationController() const {
    for (const UIViewController* p = parent_; p != nullptr; p = p->parent_)
        if (auto* navigation = dynamic_cast<const UINavigationController*>(p))
            return SharedFrom<UINavigationController>(navigation);
    return nullptr;
}

std::shared_ptr<UITabBarController> UIViewController::TabBarController() const {
    for (const UIViewController* p = parent_; p != nullptr; p = p->parent_)
        if (auto* tabs = dynamic_cast<const UITabBarController*>(p))
            return SharedFrom<UITabBarController>(tabs);
    return nullptr;
}

void UIViewController::PresentViewController(std::shared_ptr<UIViewController> controller, bool animated,
                                             std::function<void()> completion) {
    if (!controller) throw std::invalid_argument("nothing to present");
    // presenting_ outlasts a dismissal until the appearance step, so it counts only while the
    // presenter still presents this controller. A screen just dismissed can thus be presented
    // again at once.
    auto presenter = controller->presenting_.lock();
    if (controller.get() == this || (presenter && presenter->presented_ == controller) ||
        controller->parent_ != nullptr)
        throw std::invalid_argument("the controller to present is already in a hierarchy");
    if (presented_) {
        Console::WriteLine("Warning: attempt to present a screen on one that is already presenting");
        // The refused call drops its completion without running it.
        return;
    }
    presented_ = std::move(controller);
    presented_->presenting_ = SharedFrom<UIViewController>(this);
    RequestAppearanceUpdate(animated);
    if (completion && Environment::HasCurrent())
        UIKitState::Current().AfterAppearanceUpdate(std::move(completion));
}

// If A presents B and B presents C, then A dismisses B and C, B dismisses C, and C, which presents
// nothing, turns to its presenter B and so dismisses itself. With no presenter either, nothing
// happens and the completion does not run.
void UIViewController::DismissViewController(bool animated, std::function<void()> completion) {
    std::shared_ptr<UIViewController> target = SharedFrom<UIViewController>(this);
    if (!presented_) target = presenting_.lock();
    if (!target || !target->presented_) return;
    // Everything presented above the target goes with it.
    std::vector<std::shared_ptr<UIViewController>> dismissed;
    // Unlinks the chain from the bottom up. The list takes over the ownership, so the screens live
    // on until the queued step below has run.
    for (auto p = std::move(target->presented_); p;) {
        auto next = std::move(p->presented_);
        p->presented_ = nullptr;
        dismissed.push_back(std::move(p));
        p = std::move(next);
    }
    target->presented_ = nullptr;
    RequestAppearanceUpdate(animated);
    if (!Environment::HasCurrent()) return;
    // The dismissed screens keep their presenter until they have disappeared.
    UIKitState::Current().AfterAppearanceUpdate([dismissed, completion = std::move(completion)] {
        for (const auto& screen : dismissed) {
            auto presenter = screen->presenting_.lock();
            // A screen presented again by the same presenter before this step ran keeps its link.
            if (presenter && presenter->presented_ != screen) screen->presenting_.reset();
        }
        if (completion) completion();
    });
}

std::shared_ptr<UIViewController> UIViewController::PresentingViewController() const {
    return presenting_.lock();
}

std::vector<std::shared_ptr<UIViewController>> UIViewController::VisibleChildViewControllers() const {
    std::vector<std::shared_ptr<UIViewController>> visible;
    if (!view_) return visible;
    // A child counts when its view is loaded and lies inside this view. A child that shares this
    // very view is left out.
    for (const auto& child : children_)
        if (child->view_ && child->view_->IsDescendantOfView(view_.get()) && child->view_ != view_)
            visible.push_back(child);
    return visible;
}

void UIViewController::RequestAppearanceUpdate(bool animated) {
    if (Environment::HasCurrent()) UIKitState::Current().RequestAppearanceUpdate(animated);
}

}  // namespace platform
