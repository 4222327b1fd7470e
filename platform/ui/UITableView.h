#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITableViewHeaderFooterView.h"
#include "platform/ui/UITableViewSource.h"

namespace platform {

enum class UITableViewStyle { Plain = 0, Grouped = 1 };

// Rows in sections, from its source. The data loads on first need (layout, the visible
// cells, a cell asked for) or on ReloadData; every row has its cell (all rows count as
// visible). Cells handed back by ReloadData wait for reuse under their reuse identifier.
class UITableView : public UIScrollView {
  public:
    explicit UITableView(CGRect frame = {}, UITableViewStyle style = UITableViewStyle::Plain);

    UITableViewStyle Style() const { return style_; }
    CGFloat RowHeight() const { return rowHeight_; }
    void SetRowHeight(CGFloat height) { rowHeight_ = height; }
    bool AllowsSelection() const { return allowsSelection_; }
    void SetAllowsSelection(bool allows) { allowsSelection_ = allows; }

    // The table keeps the source alive.
    std::shared_ptr<UITableViewSource> Source() const;
    void SetSource(std::shared_ptr<UITableViewSource> source);
    // The source is the table's owner (a table view controller): not kept alive by the table.
    void SetOwnerSource(const std::shared_ptr<UITableViewSource>& source);

    void ReloadData();
    bool HasLoadedData() const { return loaded_; }
    // Null when no cell with the identifier waits for reuse.
    std::shared_ptr<UITableViewCell> DequeueReusableCell(const std::string& identifier);
    // Null outside the table.
    std::shared_ptr<UITableViewCell> CellAt(const NSIndexPath& indexPath);
    // In row order.
    std::vector<std::shared_ptr<UITableViewCell>> VisibleCells();
    std::optional<NSIndexPath> IndexPathForCell(const std::shared_ptr<UITableViewCell>& cell) const;
    long NumberOfSections();
    long NumberOfRowsInSection(long section);

    std::optional<NSIndexPath> IndexPathForSelectedRow() const { return selected_; }
    // In code: no RowSelected.
    void SelectRow(const NSIndexPath& indexPath, bool animated);
    void DeselectRow(const NSIndexPath& indexPath, bool animated);

    void LayoutSubviews() override;
    UIViewDescription Describe() const override;

  protected:
    friend class UIDriver;
    // A person's tap on a row: it becomes the selected row and the source's RowSelected runs.
    void RowTapped(const NSIndexPath& indexPath);

  private:
    void EnsureLoaded();
    void Place();

    UITableViewStyle style_;
    CGFloat rowHeight_ = 44;
    bool allowsSelection_ = true;
    std::shared_ptr<UITableViewSource> source_;
    std::weak_ptr<UITableViewSource> ownerSource_;
    bool loaded_ = false;
    bool loading_ = false;
    std::vector<long> rows_;
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> cells_;
    std::vector<std::pair<long, std::shared_ptr<UITableViewHeaderFooterView>>> headers_;
    std::vector<std::pair<long, std::shared_ptr<UITableViewHeaderFooterView>>> footers_;
    std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> reusable_;
    std::optional<NSIndexPath> selected_;
};

}  // namespace platform
