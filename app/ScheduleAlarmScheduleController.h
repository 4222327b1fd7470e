/*
 * Table screen whose rows are ticked independently; the ticks live in the cells and in
 * SelectedKinds, and reach the user defaults only through SaveButtonClicked.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/UITableViewController.h"

namespace hr {

// The kinds of shift reminders: shift start, shift end or both; at least one stays chosen.
// Written by its save.
class ScheduleAlarmScheduleController : public platform::UITableViewController {
  public:
    ScheduleAlarmScheduleController();
    static void Register();
    // Same text as in Register; change the two together.
    std::string ExportedClassName() const override { return "Zerakmoor_ScheduleAlarmScheduleController"; }

    void ViewWillDisappear(bool animated) override;
    void ViewWillAppear(bool animated) override;
    long RowsInSection(platform::UITableView& tableView, long section) override;
    std::shared_ptr<platform::UITableViewCell> GetCell(platform::UITableView& tableView,
                                                       const platform::NSIndexPath& indexPath) override;
    std::string TitleForHeader(platform::UITableView& tableView, long section) override;
    std::string TitleForFooter(platform::UITableView& tableView, long section) override;
    void RowSelected(platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
    long NumberOfSections(platform::UITableView& tableView) override;

    void SaveButtonClicked();

    std::string CellIdentifier;
    // Starts as the stored text. After a tap it holds the row numbers of the checked rows in row
    // order, joined by ShiftReminderScheduler::KindSeparator with none at the end.
    std::string SelectedKinds;
};

}  // namespace hr
