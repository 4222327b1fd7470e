#pragma once

#include <functional>
#include <memory>

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITableView.h"

namespace hr {

// Steps the settings' table screens share.
namespace choice {

// A plain bar button titled `title` that runs `action` on the screen while it lives.
template <typename Screen>
std::shared_ptr<platform::UIBarButtonItem> Button(const char* title,
                                                  const std::shared_ptr<platform::NSObject>& screen,
                                                  void (Screen::*action)()) {
    std::weak_ptr<platform::NSObject> weak = screen;
    return std::make_shared<platform::UIBarButtonItem>(
        title, platform::UIBarButtonItemStyle::Plain,
        [weak, action](const std::shared_ptr<platform::UIBarButtonItem>&) {
            if (auto self = std::static_pointer_cast<Screen>(weak.lock())) ((*self).*action)();
        });
}

// The cell of the reuse identifier, or a new one in the style.
inline std::shared_ptr<platform::UITableViewCell> Cell(platform::UITableView& table,
                                                       const std::string& identifier,
                                                       platform::UITableViewCellStyle style) {
    auto cell = table.DequeueReusableCell(identifier);
    return cell ? cell : std::make_shared<platform::UITableViewCell>(style, identifier);
}

// Sets the labels of the first visible cells, each sized to its text.
inline void SetLabels(platform::UITableView& table, std::initializer_list<const char*> labels) {
    const auto cells = table.VisibleCells();
    std::size_t row = 0;
    for (const char* label : labels) {
        if (row >= cells.size()) break;
        cells[row]->TextLabel()->SetText(label);
        cells[row]->TextLabel()->SizeToFit();
        ++row;
    }
}

}  // namespace choice
}  // namespace hr
