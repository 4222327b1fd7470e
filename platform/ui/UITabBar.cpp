/*
 * Builds one item view per tab and shares the bar's width among them. The views hold callbacks,
 * not copies: title, badge, enabled state and selection are read when asked for, so changing them
 * needs no new SetItems. A tap goes through the view's callback to the select function given to
 * SetItems.
 */
#include "platform/ui/UITabBar.h"

#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIBarItemView.h"

namespace platform {

void UITabBar::SetItems(std::vector<std::shared_ptr<UITabBarItem>> items,
                        std::function<void(std::size_t)> select) {
    // The old views must leave the bar before the list forgets them, or they would stay beside the
    // new ones. The selected index is left as it was.
    for (const auto& view : itemViews_) view->RemoveFromSuperview();
    itemViews_.clear();
    items_ = std::move(items);
    // Weak, because the bar owns the views and the views own the callbacks; a strong pointer would
    // keep the bar alive forever.
    std::weak_ptr<UITabBar> self = SharedFrom<UITabBar>(this);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        std::weak_ptr<UITabBarItem> weakItem = items_[i];
        auto view = std::make_shared<UIBarItemView>(
            "tab",
            [weakItem] {
                auto item = weakItem.lock();
                if (!item) return std::string();
                if (!item->Title().empty()) return item->Title();
                return item->Image() ? item->Image()->FileName() : std::string();
            },
            [weakItem, self, i] {
                std::vector<std::string> state;
                auto bar = self.lock();
                if (bar && bar->selected_ == i) state.push_back("selected");
                if (auto item = weakItem.lock()) {
                    if (!item->BadgeValue().empty()) state.push_back("badge " + item->BadgeValue());
                    if (!item->Enabled()) state.push_back("disabled");
                }
                return state;
            },
            [weakItem, select, i] {
                auto item = weakItem.lock();
                if (item && item->Enabled() && select) select(i);
            });
        // The number a person chooses it by, as an alert's buttons show theirs.
        view->SetDetail("index " + std::to_string(i));
        itemViews_.push_back(view);
        AddSubview(view);
    }
    SetNeedsLayout();
    LayoutIfNeeded();
}

std::shared_ptr<UITabBarItem> UITabBar::SelectedItem() const {
    // The index may lie past the end, after a shorter SetItems for example; then no item is
    // selected.
    return selected_ < items_.size() ? items_[selected_] : nullptr;
}

void UITabBar::LayoutSubviews() {
    if (itemViews_.empty()) return;
    const CGRect bounds = Bounds();
    // Five tabs on a bar 320 wide get 64 each, so tab 2 starts at 128.
    const CGFloat width = bounds.Width() / static_cast<CGFloat>(itemViews_.size());
    for (std::size_t i = 0; i < itemViews_.size(); ++i)
        itemViews_[i]->SetFrame({width * static_cast<CGFloat>(i), 0, width, bounds.Height()});
}

UIViewDescription UITabBar::Describe() const {
    auto description = UIView::Describe();
    description.Kind = "tab bar";
    description.Listed = true;
    return description;
}

}  // namespace platform
