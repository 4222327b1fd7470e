/*
 * Builds a table's titles, cells and content size from what its source answers. ReloadData asks
 * the source for each section in turn and fills the row counts, cells, headers and footers; Place
 * then stacks them from top to bottom. CellAt, VisibleCells, the count queries and layout first
 * make sure a load has happened. Cells dropped by a reload wait in reusable_, where the source can
 * fetch them with DequeueReusableCell while it answers GetCell.
 */
#include "platform/ui/UITableView.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/SharedFrom.h"

namespace platform {

namespace {
constexpr CGFloat TableTitleHeight = 44;
constexpr CGFloat GroupedSpacing = 35;
}  // namespace

UITableView::UITableView(CGRect frame, UITableViewStyle style) : UIScrollView(frame), style_(style) {}

std::shared_ptr<UITableViewSource> UITableView::Source() const {
    // The setters clear each other's pointer, so at most one source is set. The weak one gives
    // null once its owner is gone.
    return source_ ? source_ : ownerSource_.lock();
}

void UITableView::SetSource(std::shared_ptr<UITableViewSource> source) {
    source_ = std::move(source);
    ownerSource_.reset();
}

void UITableView::SetOwnerSource(const std::shared_ptr<UITableViewSource>& source) {
    source_ = nullptr;
    ownerSource_ = source;
}

void UITableView::EnsureLoaded() {
    // loaded_ is already true while a load runs, so a source that calls back into the table sees
    // the part built so far instead of hitting the throw in ReloadData.
    if (!loaded_ && !loading_) ReloadData();
}

void UITableView::ReloadData() {
    if (loading_) throw std::logic_error("the table was reloaded while it loaded");
    // Holds a reference to the table until the end, since the source's code may drop others.
    auto keep = SharedFrom<UITableView>(this);
    for (auto& [path, cell] : cells_) {
        cell->RemoveFromSuperview();
        // A cell with an empty identifier is let go instead of being pooled.
        if (!cell->ReuseIdentifier().empty()) reusable_[cell->ReuseIdentifier()].push_back(cell);
    }
    cells_.clear();
    for (auto& [section, view] : headers_) view->RemoveFromSuperview();
    for (auto& [section, view] : footers_) view->RemoveFromSuperview();
    headers_.clear();
    footers_.clear();
    rows_.clear();
    selected_.reset();
    // Set even when there is no source, so a source given later shows its rows only after another
    // ReloadData.
    loaded_ = true;
    auto source = Source();
    if (!source) return;
    loading_ = true;
    // Clears loading_ on every way out, including the throw for a missing cell, so that a later
    // ReloadData is not refused.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{loading_};
    // A negative count from the source is taken as zero, here and for the rows.
    const long sections = std::max(0L, source->NumberOfSections(*this));
    for (long section = 0; section < sections; ++section) {
        const auto header = source->TitleForHeader(*this, section);
        if (!header.empty()) {
            auto view = std::make_shared<UITableViewHeaderFooterView>(false);
            view->TextLabel()->SetText(header);
            headers_.emplace_back(section, view);
            AddSubview(view);
        }
        const long rows = std::max(0L, source->RowsInSection(*this, section));
        // Stored before the cells are asked for, so GetCell can already query this section's row
        // count.
        rows_.push_back(rows);
        for (long row = 0; row < rows; ++row) {
            auto cell = source->GetCell(*this, {section, row});
            if (!cell) throw std::logic_error("the table's source gave no cell for a row");
            cells_[{section, row}] = cell;
            AddSubview(cell);
        }
        const auto footer = source->TitleForFooter(*this, section);
        if (!footer.empty()) {
            auto view = std::make_shared<UITableViewHeaderFooterView>(true);
            view->TextLabel()->SetText(footer);
            footers_.emplace_back(section, view);
            AddSubview(view);
        }
    }
    Place();
}

void UITableView::Place() {
    const CGFloat width = Bounds().Width();
    CGFloat y = 0;
    // The lists hold only sections with a title, so null means that the section has none.
    auto find = [](const auto& list, long section) -> std::shared_ptr<UITableViewHeaderFooterView> {
        for (const auto& [s, view] : list)
            if (s == section) return view;
        return nullptr;
    };
    for (long section = 0; section < static_cast<long>(rows_.size()); ++section) {
        if (auto header = find(headers_, section)) {
            header->SetFrame({0, y, width, TableTitleHeight});
            y += TableTitleHeight;
        } else if (style_ == UITableViewStyle::Grouped) {
            // A grouped section without a header gets a gap instead. As the first section, with
            // two rows of height 44 and a footer, its rows stand at 35 and 79, the footer at 123,
            // and the content height is 167.
            y += GroupedSpacing;
        }
        for (long row = 0; row < rows_[static_cast<std::size_t>(section)]; ++row) {
            // Relies on each counted row having its entry in cells_; operator[] would insert a
            // null pointer for a missing one.
            cells_[{section, row}]->SetFrame({0, y, width, rowHeight_});
            y += rowHeight_;
        }
        if (auto footer = find(footers_, section)) {
            footer->SetFrame({0, y, width, TableTitleHeight});
            y += TableTitleHeight;
        }
    }
    SetContentSize({width, y});
}

std::shared_ptr<UITableViewCell> UITableView::DequeueReusableCell(const std::string& identifier) {
    auto it = reusable_.find(identifier);
    if (it == reusable_.end() || it->second.empty()) return nullptr;
    // The cell pooled last goes out first and leaves the pool, so it cannot be handed out twice.
    auto cell = it->second.back();
    it->second.pop_back();
    cell->PrepareForReuse();
    return cell;
}

std::shared_ptr<UITableViewCell> UITableView::CellAt(const NSIndexPath& indexPath) {
    EnsureLoaded();
    auto it = cells_.find(indexPath);
    return it == cells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::VisibleCells() {
    EnsureLoaded();
    std::vector<std::shared_ptr<UITableViewCell>> cells;
    for (const auto& [path, cell] : cells_) cells.push_back(cell);
    return cells;
}

std::optional<NSIndexPath> UITableView::IndexPathForCell(const std::shared_ptr<UITableViewCell>& cell) const {
    // Finds the cell by pointer identity and does not trigger a load, so before the first load the
    // result is empty.
    for (const auto& [path, candidate] : cells_)
        if (candidate == cell) return path;
    return std::nullopt;
}

long UITableView::NumberOfSections() {
    EnsureLoaded();
    return static_cast<long>(rows_.size());
}

long UITableView::NumberOfRowsInSection(long section) {
    EnsureLoaded();
    if (section < 0 || section >= static_cast<long>(rows_.size())) return 0;
    return rows_[static_cast<std::size_t>(section)];
}

void UITableView::SelectRow(const NSIndexPath& indexPath, bool animated) {
    auto cell = CellAt(indexPath);
    if (!cell) return;
    // The old row is deselected first, which keeps at most one row in selected_. Selecting the
    // same row again skips this.
    if (selected_ && *selected_ != indexPath) DeselectRow(*selected_, animated);
    cell->SetSelected(true, animated);
    selected_ = indexPath;
}

void UITableView::DeselectRow(const NSIndexPath& indexPath, bool animated) {
    if (auto cell = CellAt(indexPath)) cell->SetSelected(false, animated);
    // SelectRow passes a reference to the value inside selected_, so indexPath must not be read
    // after this reset.
    if (selected_ == indexPath) selected_.reset();
}

void UITableView::RowTapped(const NSIndexPath& indexPath) {
    if (!allowsSelection_ || !CellAt(indexPath)) return;
    // RowSelected may remove this table from the screen; the reference keeps it valid until the
    // call returns.
    auto keep = SharedFrom<UITableView>(this);
    SelectRow(indexPath, false);
    if (auto source = Source()) source->RowSelected(*this, indexPath);
}

void UITableView::LayoutSubviews() {
    EnsureLoaded();
    // Placed again on each layout because the width may have changed since the load.
    Place();
}

UIViewDescription UITableView::Describe() const {
    auto description = UIScrollView::Describe();
    description.Kind = "table";
    if (style_ == UITableViewStyle::Grouped) description.State.push_back("grouped");
    return description;
}

}  // namespace platform
