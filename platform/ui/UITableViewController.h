#pragma once

#include <memory>

#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewSource.h"
#include "platform/ui/UIViewController.h"

namespace platform {

// A screen that is a table and its source: subclasses override the source's operations
// (NumberOfSections, RowsInSection, GetCell, TitleForHeader, TitleForFooter, RowSelected).
// The table loads its data on its first appearance; each appearance clears the selection.
class UITableViewController : public UIViewController, public UITableViewSource {
  public:
    explicit UITableViewController(UITableViewStyle style = UITableViewStyle::Plain) : style_(style) {}

    std::shared_ptr<UITableView> TableView();
    UITableViewStyle TableViewStyle() const { return style_; }
    bool ClearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void SetClearsSelectionOnViewWillAppear(bool clears) { clearsSelection_ = clears; }

    void LoadView() override;
    void ViewWillAppear(bool animated) override;

    long RowsInSection(UITableView& /*tableView*/, long /*section*/) override { return 0; }
    std::shared_ptr<UITableViewCell> GetCell(UITableView& /*tableView*/,
                                             const NSIndexPath& /*indexPath*/) override {
        return nullptr;
    }

  private:
    UITableViewStyle style_;
    bool clearsSelection_ = true;
};

}  // namespace platform
