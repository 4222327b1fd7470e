/*
 * Turns a list of bar button items into a row of subviews. SetItems builds one view for each
 * non-null item and runs the layout at once. LayoutSubviews then walks items_ and itemViews_ in
 * step, so both must keep the same order and skip the same null items.
 */
#include "platform/ui/UIToolbar.h"

#include <algorithm>

#include "platform/ui/UIBarItemView.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIGraphics.h"

namespace platform {

namespace {

// Room an item asks for: its width when set, else the title or image width and a margin.
CGFloat NaturalWidth(const UIBarButtonItem& item) {
    // A custom view's own width wins even over a set width. A fixed space without a set width
    // takes no room.
    if (item.CustomView()) return item.CustomView()->Frame().Width();
    if (item.Width() > 0) return item.Width();
    if (item.SystemItem() == UIBarButtonSystemItem::FlexibleSpace) return 0;
    if (item.SystemItem() == UIBarButtonSystemItem::FixedSpace) return 0;
    if (!item.Title().empty()) return UIFont::SystemFontOfSize(17).WidthOfText(item.Title()) + 20;
    return 44;
}

}  // namespace

void UIToolbar::SetItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool) {
    for (const auto& view : itemViews_) view->RemoveFromSuperview();
    itemViews_.clear();
    items_ = std::move(items);
    for (const auto& item : items_) {
        if (!item) continue;
        std::shared_ptr<UIView> view =
            item->CustomView() ? item->CustomView()
                               : std::static_pointer_cast<UIView>(std::make_shared<UIBarItemView>(item));
        itemViews_.push_back(view);
        AddSubview(view);
    }
    // AddSubview marks only the added view, so the bar must mark itself for LayoutSubviews to run
    // here.
    SetNeedsLayout();
    LayoutIfNeeded();
}

void UIToolbar::LayoutSubviews() {
    const CGRect bounds = Bounds();
    CGFloat fixed = 0;
    int flexible = 0;
    for (const auto& item : items_) {
        if (!item) continue;
        if (item->SystemItem() == UIBarButtonSystemItem::FlexibleSpace) ++flexible;
        fixed += NaturalWidth(*item);
    }
    const CGFloat margin = 8;
    // A 320 wide bar with two 44 wide items around one flexible space has 320 - 88 - 16 = 216 to
    // spare, so the items start at 8 and 268. When the items overflow, spare is 0.
    const CGFloat spare = std::max(0.0, bounds.Width() - fixed - 2 * margin);
    CGFloat x = margin;
    std::size_t v = 0;
    for (const auto& item : items_) {
        if (!item) continue;
        CGFloat width = NaturalWidth(*item);
        if (item->SystemItem() == UIBarButtonSystemItem::FlexibleSpace) width = spare / flexible;
        const auto& view = itemViews_[v++];
        // A custom view keeps its height and is centred: 30 high in a bar of 44 gives y = 7.
        const CGFloat height = item->CustomView() ? view->Frame().Height() : bounds.Height();
        view->SetFrame({x, (bounds.Height() - height) / 2, width, height});
        x += width;
    }
}

void UIToolbar::Draw(CGRect rect) {
    if (auto context = UIGraphics::GetCurrentContext()) {
        context->SetFillColor(barTint_.AsCGColor());
        context->FillRect(rect);
    }
}

UIViewDescription UIToolbar::Describe() const {
    auto description = UIView::Describe();
    description.Kind = "toolbar";
    description.Listed = true;
    return description;
}

}  // namespace platform
