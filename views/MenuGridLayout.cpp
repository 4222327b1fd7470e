/*
 * Lays out menu buttons row by row from the parent's current width, and swaps the picture of a
 * count badge. The only state it reads is the spacing and item size, so one instance can serve
 * several parents.
 */
#include "views/MenuGridLayout.h"

#include <stdexcept>
#include <string>

#include "app/SharedTexts.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "views/ViewTexts.h"

namespace hr {

using namespace platform;

std::vector<std::shared_ptr<TitleButton>> MenuGridLayout::LayoutButtons(
    const std::shared_ptr<UIView>& parent, const std::vector<MenuItem>& items) const {
    if (!parent) throw std::invalid_argument("the menu grid needs a parent view");
    std::vector<std::shared_ptr<TitleButton>> buttons(items.size());
    const CGFloat size = ItemSize;
    // Three columns leave four gaps, so the 4 must change together with Columns. A 320 wide parent
    // with 80 point buttons gives (320 - 240) / 4 = 20: columns at 20, 120 and 220, rows at 30,
    // 124 and so on.
    const CGFloat gap = (parent->Frame().Width() - Columns * size) / 4;
    CGFloat x = gap;
    CGFloat y = gap + Spacing;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0 && i % Columns == 0) {
            x = gap;
            y += size + RowGap;
        }
        const MenuItem& item = items[i];
        auto button = std::make_shared<TitleButton>();
        button->SetFrame({x, y, size, size});
        // The tag equals the item's index, which lets a shared handler tell which item was tapped.
        button->SetTag(static_cast<int>(i));
        button->SetImage(item.ImageFile.empty() ? nullptr : UIImage::FromFile(item.ImageFile),
                         UIControlState::Normal);
        button->SetTitle(item.Title, UIControlState::Normal);
        if (item.TitleColor) button->SetTitleColor(*item.TitleColor, UIControlState::Normal);
        if (item.Action) button->TouchUpInside += item.Action;
        buttons[i] = button;
        parent->AddSubview(button);
        x += size + gap;
    }
    return buttons;
}

void MenuGridLayout::SetCountImage(const std::shared_ptr<UIView>& view, int count) const {
    if (!view) return;
    // A count of zero or less leaves the old picture in place; only the layout below still runs.
    if (count > 0 && !view->Subviews().empty()) {
        if (auto imageView = std::dynamic_pointer_cast<UIImageView>(view->Subviews().front())) {
            const std::string file =
                count >= 10 ? std::string(CountOverflowImage) : std::to_string(count) + PictureFileExtension;
            imageView->SetImage(UIImage::FromFile(file));
        }
    }
    view->LayoutSubviews();
}

}  // namespace hr
