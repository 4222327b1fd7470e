/*
 * Keeps a stack of screens in Children(), the last one on top, and keeps the bars and the view
 * tree in step with it. Push, pop and replacement change the stack and then call StackChanged,
 * which settles the bottom bar flag, refills the bars and requests an appearance update.
 * ArrangeChildViews puts the top screen's view under the bars. A screen taken off the stack waits
 * in departing_, with its parent still set, until the steps after that update run.
 */
#include "platform/ui/UINavigationController.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Environment.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIKitState.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"

namespace platform {

namespace {
constexpr CGFloat StatusBarHeight = 20;
constexpr CGFloat NavigationBarHeight = 44;
constexpr CGFloat ToolbarHeight = 44;
}  // namespace

UINavigationController::UINavigationController()
    : navigationBar_(std::make_shared<UINavigationBar>()), toolbar_(std::make_shared<UIToolbar>()) {
    navigationBar_->SetAutoresizingMask(UIViewAutoresizing::FlexibleWidth);
    toolbar_->SetAutoresizingMask(UIViewAutoresizing::FlexibleWidth | UIViewAutoresizing::FlexibleTopMargin);
    // Stays hidden until SetToolbarHidden(false).
    toolbar_->SetHidden(true);
}

UINavigationController::~UINavigationController() {
    // The bar is shared and may outlive this controller.
    navigationBar_->SetBackAction(nullptr);
    // parent_ is a raw pointer, so departing screens must not keep one to a destroyed controller.
    for (const auto& screen : departing_)
        if (screen->parent_ == this) screen->parent_ = nullptr;
}

// Takes the screen off the stack now and clears its parent later, in a step after the next
// appearance update. A screen that is not on the stack is left alone.
void UINavigationController::Depart(const std::shared_ptr<UIViewController>& screen) {
    auto& stack = Children();
    auto it = std::find(stack.begin(), stack.end(), screen);
    if (it == stack.end()) return;
    stack.erase(it);
    // A popped screen still finds its navigation controller until it has disappeared.
    departing_.push_back(screen);
    // With no environment there is no update to wait for: the screen stays in departing_ and the
    // destructor clears its parent.
    if (!Environment::HasCurrent()) return;
    // Weak, so that the queued step does not keep the controller alive.
    std::weak_ptr<UINavigationController> self = SharedFrom<UINavigationController>(this);
    UIKitState::Current().AfterAppearanceUpdate([self, screen] {
        auto navigation = self.lock();
        if (!navigation) return;
        std::erase(navigation->departing_, screen);
        const auto& stack = navigation->Children();
        // A screen pushed again before this step runs, or taken by another parent, keeps its
        // parent.
        if (screen->parent_ == navigation.get() &&
            std::find(stack.begin(), stack.end(), screen) == stack.end())
            screen->parent_ = nullptr;
    });
}

void UINavigationController::LoadView() {
    const CGRect bounds = UIScreen::MainScreen()->Bounds();
    auto view = std::make_shared<UIView>(bounds);
    view->SetAutoresizingMask(UIViewAutoresizing::FlexibleDimensions);
    // The bar spans y 20 to 64; on a screen 480 high the toolbar starts at 436.
    navigationBar_->SetFrame({0, StatusBarHeight, bounds.Width(), NavigationBarHeight});
    toolbar_->SetFrame({0, bounds.Height() - ToolbarHeight, bounds.Width(), ToolbarHeight});
    view->AddSubview(navigationBar_);
    view->AddSubview(toolbar_);
    SetView(std::move(view));
    // Fills the bars from screens that were pushed before the view was loaded.
    SyncBars();
}

void UINavigationController::PushViewController(std::shared_ptr<UIViewController> controller, bool animated) {
    if (!controller) throw std::invalid_argument("nothing to push");
    // The checks come before any change, so a refused push leaves the stack as it was.
    if (std::find(Children().begin(), Children().end(), controller) != Children().end())
        throw std::invalid_argument("pushing a screen that is already on the stack");
    if (controller.get() == this || controller->PresentingViewController())
        throw std::invalid_argument("pushing a screen that is in another hierarchy");
    AdoptChild(controller);
    StackChanged(animated);
}

std::shared_ptr<UIViewController> UINavigationController::PopViewController(bool animated) {
    // The root screen is never popped; with one screen or none the answer is null.
    if (Children().size() < 2) return nullptr;
    auto top = Children().back();
    Depart(top);
    StackChanged(animated);
    return top;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::PopToRootViewController(
    bool animated) {
    if (Children().empty()) return {};
    return PopToViewController(Children().front(), animated);
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::PopToViewController(
    const std::shared_ptr<UIViewController>& controller, bool animated) {
    auto it = std::find(Children().begin(), Children().end(), controller);
    if (it == Children().end()) throw std::invalid_argument("the screen to pop to is not on the stack");
    // Copied out first, because Depart erases from the stack and invalidates the iterator. With A,
    // B, C, D and a pop to B this holds C, D, in stack order.
    std::vector<std::shared_ptr<UIViewController>> popped(it + 1, Children().end());
    // The screen is already on top: no update is requested.
    if (popped.empty()) return popped;
    for (const auto& screen : popped) Depart(screen);
    StackChanged(animated);
    return popped;
}

void UINavigationController::SetViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers,
                                                bool animated) {
    // Walks a copy, as Depart erases from the stack itself. Only screens missing from the new list
    // depart.
    for (const auto& old : std::vector(Children()))
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end()) Depart(old);
    // Screens that stay are cleared too, then put back in the order of the new list.
    Children().clear();
    for (const auto& controller : controllers) {
        if (!controller) continue;
        // Still a child, either kept from the old stack or not yet done departing, so it needs no
        // second adoption.
        if (controller->parent_ == this) {
            Children().push_back(controller);
        } else {
            AdoptChild(controller);
        }
    }
    // One call for the whole replacement, however many screens changed.
    StackChanged(animated);
}

// Adding a child is a push without animation, with the same checks and exceptions.
void UINavigationController::AddChildViewController(std::shared_ptr<UIViewController> child) {
    PushViewController(std::move(child), false);
}

std::shared_ptr<UIViewController> UINavigationController::TopViewController() const {
    return ChildViewControllers().empty() ? nullptr : ChildViewControllers().back();
}

std::shared_ptr<UIViewController> UINavigationController::VisibleViewController() const {
    auto top = TopViewController();
    // A screen presented by this controller comes before one presented by the top screen.
    if (auto presented = PresentedViewController()) return presented;
    if (top && top->PresentedViewController()) return top->PresentedViewController();
    return top;
}

void UINavigationController::SetNavigationBarHidden(bool hidden, bool) {
    navigationBar_->SetHidden(hidden);
    AdjustContentInsets();
}

void UINavigationController::SetToolbarHidden(bool hidden, bool) {
    toolbar_->SetHidden(hidden);
    AdjustContentInsets();
}

void UINavigationController::AdjustContentInsets() {
    auto top = TopViewController();
    // Loading is tested first, so an unloaded screen is not asked for its view just to set insets.
    auto scroll = top && top->IsViewLoaded() ? std::dynamic_pointer_cast<UIScrollView>(top->View()) : nullptr;
    if (!scroll) return;
    // A scroll view that is the whole screen lies under the bars; its content starts below them.
    UIEdgeInsets insets = scroll->ContentInset();
    // With both bars showing in their LoadView frames, the top inset is 20 + 44 = 64 and the
    // bottom 44; a hidden bar gives 0. The left and right insets keep their values.
    insets.Top = navigationBar_->Hidden() ? 0 : navigationBar_->Frame().GetMaxY();
    insets.Bottom = toolbar_->Hidden() ? 0 : toolbar_->Frame().Height();
    scroll->SetContentInset(insets);
}

void UINavigationController::StackChanged(bool animated) {
    // The toolkit decides the bottom bar when the transition starts: hidden while any screen
    // of a stack of more than one asks for it
    // (the one pushing included, as its flag stands at this moment).
    const auto& stack = ChildViewControllers();
    hidesBottomBar_ = stack.size() > 1 && std::any_of(stack.begin(), stack.end(), [](const auto& screen) {
                          return screen->HidesBottomBarWhenPushed();
                      });
    SyncBars();
    RequestAppearanceUpdate(animated);
}

// Hands the bar the items of the whole stack, bottom to top, since it takes the back title from
// the item below the top. The toolbar takes the top screen's items alone.
void UINavigationController::SyncBars() {
    std::vector<std::shared_ptr<UINavigationItem>> items;
    for (const auto& screen : ChildViewControllers()) items.push_back(screen->NavigationItem());
    navigationBar_->SetItems(std::move(items));
    std::weak_ptr<UINavigationController> self = SharedFrom<UINavigationController>(this);
    // The bar belongs to this controller, so a shared pointer in its action would form a cycle.
    navigationBar_->SetBackAction([self] {
        if (auto navigation = self.lock()) navigation->PopViewController(true);
    });
    auto top = TopViewController();
    // An empty stack clears the toolbar.
    toolbar_->SetItems(top ? top->ToolbarItems() : std::vector<std::shared_ptr<UIBarButtonItem>>{});
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::VisibleChildViewControllers() const {
    auto top = TopViewController();
    if (!top) return {};
    return {top};
}

// Leaves the top screen's view as the only screen view in place. Views already placed are not
// moved or resized, so calling this again changes little.
void UINavigationController::ArrangeChildViews() {
    auto view = View();
    auto top = TopViewController();
    std::shared_ptr<UIView> content = top ? top->View() : nullptr;
    // Covers screens still on the stack but no longer on top.
    for (const auto& screen : ChildViewControllers())
        if (screen->IsViewLoaded() && screen->View() != content && screen->View()->Superview() == view)
            screen->View()->RemoveFromSuperview();
    // Screens popped off the stack leave too.
    for (const auto& subview : std::vector(view->Subviews()))
        if (subview != navigationBar_ && subview != toolbar_ && subview != content &&
            subview->OwningViewController())
            subview->RemoveFromSuperview();
    if (content && content->Superview() != view) {
        content->SetFrame(view->Bounds());
        // Index 0 puts the content behind both bars.
        view->InsertSubview(content, 0);
    }
    // The top view is loaded by now, so insets skipped earlier for an unloaded view are set here.
    AdjustContentInsets();
}

}  // namespace platform
