#pragma once

#include <memory>
#include <string>

#include "platform/ui/NSIndexPath.h"

namespace platform {

class UITableView;
class UITableViewCell;

// What a table asks of its owner: the sections, rows and cells, the titles around the
// sections, and what a tap on a row does. An empty title means none.
class UITableViewSource {
  public:
    virtual ~UITableViewSource() = default;
    virtual long NumberOfSections(UITableView& /*tableView*/) { return 1; }
    virtual long RowsInSection(UITableView& tableView, long section) = 0;
    // Must return a cell (a new one, or one dequeued by its reuse identifier).
    virtual std::shared_ptr<UITableViewCell> GetCell(UITableView& tableView,
                                                     const NSIndexPath& indexPath) = 0;
    virtual std::string TitleForHeader(UITableView& /*tableView*/, long /*section*/) { return {}; }
    virtual std::string TitleForFooter(UITableView& /*tableView*/, long /*section*/) { return {}; }
    virtual void RowSelected(UITableView& /*tableView*/, const NSIndexPath& /*indexPath*/) {}
};

}  // namespace platform
