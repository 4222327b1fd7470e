/*
 * Makes a table the controller's view, with the controller itself as the table's source. LoadView
 * links the two; ViewWillAppear then loads the data or clears an old selection.
 */
#include "platform/ui/UITableViewController.h"

#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIScreen.h"

namespace platform {

std::shared_ptr<UITableView> UITableViewController::TableView() {
    // Null when the view is some other kind of view.
    return std::dynamic_pointer_cast<UITableView>(View());
}

void UITableViewController::LoadView() {
    auto table = std::make_shared<UITableView>(UIScreen::MainScreen()->Bounds(), style_);
    table->SetAutoresizingMask(UIViewAutoresizing::FlexibleDimensions);
    std::shared_ptr<UITableViewSource> self =
        SharedFrom<UITableViewController>(static_cast<UIViewController*>(this));
    // Linked weakly, so the table does not keep its own controller alive.
    table->SetOwnerSource(self);
    SetView(std::move(table));
}

void UITableViewController::ViewWillAppear(bool animated) {
    UIViewController::ViewWillAppear(animated);
    auto table = TableView();
    if (!table) return;
    // An earlier layout or query may already have loaded the table.
    if (!table->HasLoadedData()) {
        table->ReloadData();
    } else if (clearsSelection_) {
        if (auto selected = table->IndexPathForSelectedRow()) table->DeselectRow(*selected, animated);
    }
}

}  // namespace platform
