/*
 * Turns a stack of navigation items into the views on the bar. SetItems subscribes to every item,
 * and a change in one of them runs Rebuild, which makes the views anew from the top item and lays
 * them out at once. Rebuild and LayoutSubviews share an order in itemViews_: back button, left
 * item, right items.
 */
#include "platform/ui/UINavigationBar.h"

#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIBarItemView.h"

namespace platform {

// Items are shared and may outlive the bar, so its subscriptions must go with it.
UINavigationBar::~UINavigationBar() {
    Unsubscribe();
}

void UINavigationBar::Unsubscribe() {
    // Repeats until nothing is left under this key, since an item listed twice was subscribed
    // twice.
    for (const auto& item : items_)
        while (item->Changed.UnsubscribeKey(this)) {
        }
}

void UINavigationBar::SetItems(std::vector<std::shared_ptr<UINavigationItem>> items, bool) {
    // Must come before items_ is replaced, as it walks the old list.
    Unsubscribe();
    items_ = std::move(items);
    // Weak, so that an item's handler does not keep the bar alive.
    std::weak_ptr<UINavigationBar> self = SharedFrom<UINavigationBar>(this);
    for (const auto& item : items_)
        item->Changed.Subscribe(this, [self] {
            if (auto bar = self.lock()) bar->Rebuild();
        });
    Rebuild();
}

std::shared_ptr<UINavigationItem> UINavigationBar::TopItem() const {
    return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<UINavigationItem> UINavigationBar::BackItem() const {
    // With A, B, C on the bar, the back item is B.
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

std::string UINavigationBar::BackButtonTitle() const {
    auto top = TopItem();
    auto back = BackItem();
    // A back item means at least two items, so top is set once the first test has passed. A left
    // item takes the back button's place.
    if (!back || top->HidesBackButton() || top->LeftBarButtonItem()) return {};
    if (back->BackBarButtonItem() && !back->BackBarButtonItem()->Title().empty())
        return back->BackBarButtonItem()->Title();
    if (!back->Title().empty()) return back->Title();
    return "Back";
}

void UINavigationBar::Rebuild() {
    for (const auto& view : itemViews_) view->RemoveFromSuperview();
    itemViews_.clear();
    backView_ = nullptr;
    auto top = TopItem();
    if (!top) return;
    if (!BackButtonTitle().empty()) {
        std::weak_ptr<UINavigationBar> self = SharedFrom<UINavigationBar>(this);
        backView_ = std::make_shared<UIBarItemView>(
            "back button",
            [self] {
                auto bar = self.lock();
                return bar ? bar->BackButtonTitle() : std::string();
            },
            nullptr,
            [self] {
                if (auto bar = self.lock(); bar && bar->backAction_) bar->backAction_();
            });
        // Pushed first: LayoutSubviews hands out frames by position in this list.
        itemViews_.push_back(backView_);
    }
    auto viewFor = [](const std::shared_ptr<UIBarButtonItem>& item) -> std::shared_ptr<UIView> {
        // A custom view is the same object at each rebuild; other items get a new view.
        if (item->CustomView()) return item->CustomView();
        return std::make_shared<UIBarItemView>(item);
    };
    if (top->LeftBarButtonItem()) itemViews_.push_back(viewFor(top->LeftBarButtonItem()));
    for (const auto& item : top->RightBarButtonItems())
        if (item) itemViews_.push_back(viewFor(item));
    for (const auto& view : itemViews_) AddSubview(view);
    SetNeedsLayout();
    LayoutIfNeeded();
}

void UINavigationBar::LayoutSubviews() {
    const CGRect bounds = Bounds();
    auto top = TopItem();
    if (!top) return;
    std::size_t v = 0;
    // Back button and left item can have the same frame because BackButtonTitle() is empty when
    // there is a left item.
    if (backView_) itemViews_[v++]->SetFrame({8, 0, 80, bounds.Height()});
    if (top->LeftBarButtonItem()) itemViews_[v++]->SetFrame({8, 0, 80, bounds.Height()});
    // Right items from the right edge inwards, the first one outermost.
    CGFloat right = bounds.Width() - 8;
    // In a bar 320 wide, right starts at 312: the first item sits at x 252, the second at 192.
    for (; v < itemViews_.size(); ++v) {
        itemViews_[v]->SetFrame({right - 60, 0, 60, bounds.Height()});
        right -= 60;
    }
}

UIViewDescription UINavigationBar::Describe() const {
    auto description = UIView::Describe();
    description.Kind = "navigation bar";
    description.Listed = true;
    if (auto top = TopItem()) description.Text = top->Title();
    return description;
}

}  // namespace platform
