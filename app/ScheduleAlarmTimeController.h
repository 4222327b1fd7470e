/*
 * Table screen with a single mark: a tap moves it at once, while the user defaults change only in
 * SaveButtonClicked.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/UITableViewController.h"

namespace hr {

// The lead time of the shift reminders: 5 or 10 minutes, one choice, written by its save.
class ScheduleAlarmTimeController : public platform::UITableViewController {
  public:
    ScheduleAlarmTimeController();
    static void Register();
    // Register uses the same literal; the two must stay alike.
    std::string ExportedClassName() const override { return "Zerakmoor_ScheduleAlarmTimeController"; }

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
    // Number of the marked row as text, "0" for five minutes and "1" for ten; before a tap it is
    // the stored text, or the short code when there is none.
    std::string SelectedLeadTime;
};

}  // namespace hr
