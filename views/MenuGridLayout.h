#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIView.h"
#include "views/MenuItem.h"
#include "views/TitleButton.h"

namespace hr {

// Places one TitleButton per MenuItem in a parent view, three square buttons to a row:
// columns one gap apart and one gap from both edges, rows ItemSize + 14 apart, the first row
// Spacing further down than the gap. Keeps nothing of what it made. Main thread only.
class MenuGridLayout {
  public:
    static constexpr float DefaultSpacing = 10;
    static constexpr float DefaultItemSize = 80;
    static constexpr int Columns = 3;
    static constexpr platform::CGFloat RowGap = 14;

    MenuGridLayout() = default;
    explicit MenuGridLayout(float spacing) : Spacing(spacing) {}
    MenuGridLayout(float spacing, float itemSize) : Spacing(spacing), ItemSize(itemSize) {}

    // Extra distance between the parent's top and the first row.
    float Spacing = DefaultSpacing;
    // Width and height of every button.
    float ItemSize = DefaultItemSize;

    // Adds the buttons (tags 0 to n - 1, in item order) to the parent, after whatever it
    // holds, and returns them. The gap follows the parent's width at this moment; a parent
    // narrower than three buttons makes it negative and the buttons overlap.
    std::vector<std::shared_ptr<TitleButton>> LayoutButtons(const std::shared_ptr<platform::UIView>& parent,
                                                            const std::vector<MenuItem>& items) const;

    // A count badge: for a count above 0 the view's first subview (an image view) shows the
    // count's picture (CountOverflowImage from 10); the view then lays out its subviews.
    void SetCountImage(const std::shared_ptr<platform::UIView>& view, int count) const;
};

}  // namespace hr
