#pragma once

#include <memory>
#include <string>

#include "platform/ui/UISwitch.h"
#include "platform/ui/UITableViewController.h"
#include "views/LoadingOverlay.h"

namespace hr {

// The shift reminder settings: reminders on or off (written at once), the lead time and the
// reminder kinds (each opens its choice screen and shows the stored choice), and a save
// that schedules the reminders afresh from the settings of that moment.
class ScheduleAlarmController : public platform::UITableViewController {
  public:
    ScheduleAlarmController();
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_ScheduleAlarmController"; }

    void ViewWillDisappear(bool animated) override;
    void ViewWillAppear(bool animated) override;
    long RowsInSection(platform::UITableView& tableView, long section) override;
    std::shared_ptr<platform::UITableViewCell> GetCell(platform::UITableView& tableView,
                                                       const platform::NSIndexPath& indexPath) override;
    std::string TitleForHeader(platform::UITableView& tableView, long section) override;
    std::string TitleForFooter(platform::UITableView& tableView, long section) override;
    void RowSelected(platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
    long NumberOfSections(platform::UITableView& tableView) override;

    // Writes the reminders-on setting; the reminders themselves wait for the save.
    void SwitchAction(const std::shared_ptr<platform::UISwitch>& sender);
    void SaveButtonClicked();

    // The lead time and the kinds as the rows show them.
    static std::string LeadTimeSummary();
    static std::string KindsSummary();

    std::string CellIdentifier;
    std::shared_ptr<LoadingOverlay> Overlay;
};

}  // namespace hr
