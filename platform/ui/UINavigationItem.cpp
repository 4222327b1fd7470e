/*
 * Stores what a screen gives the navigation bar. Every setter stores its value first and then
 * raises Changed, even when the value is the same, so a listener reads the new state. The single
 * right item is the front of the right-hand list.
 */
#include "platform/ui/UINavigationItem.h"

namespace platform {

void UINavigationItem::SetTitle(std::string title) {
    title_ = std::move(title);
    Changed.Raise();
}

void UINavigationItem::SetBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    backItem_ = std::move(item);
    Changed.Raise();
}

void UINavigationItem::SetLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool) {
    leftItem_ = std::move(item);
    Changed.Raise();
}

std::shared_ptr<UIBarButtonItem> UINavigationItem::RightBarButtonItem() const {
    return rightItems_.empty() ? nullptr : rightItems_.front();
}

void UINavigationItem::SetRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool) {
    rightItems_.clear();
    // A null item leaves the list empty, so RightBarButtonItem returns null.
    if (item) rightItems_.push_back(std::move(item));
    Changed.Raise();
}

void UINavigationItem::SetRightBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool) {
    rightItems_ = std::move(items);
    Changed.Raise();
}

void UINavigationItem::SetHidesBackButton(bool hides, bool) {
    hidesBackButton_ = hides;
    Changed.Raise();
}

}  // namespace platform
