#pragma once

#include <memory>
#include <string>

#include "platform/ui/UISwitch.h"
#include "platform/ui/UITableViewController.h"

namespace hr {

// The settings tab's root: a grouped table of five rows. Remember password (a switch), the
// language (shows a fixed name), the shift reminder settings, keep pictures (a switch for
// this run only) and clear the picture cache (after a confirmation).
class SettingViewController : public platform::UITableViewController {
  public:
    SettingViewController();
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_SettingViewController"; }

    void ViewWillDisappear(bool animated) override;
    void ViewWillAppear(bool animated) override;
    long RowsInSection(platform::UITableView& tableView, long section) override;
    std::shared_ptr<platform::UITableViewCell> GetCell(platform::UITableView& tableView,
                                                       const platform::NSIndexPath& indexPath) override;
    std::string TitleForHeader(platform::UITableView& tableView, long section) override;
    std::string TitleForFooter(platform::UITableView& tableView, long section) override;
    void RowSelected(platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
    long NumberOfSections(platform::UITableView& tableView) override;

    // Writes the remember-password setting.
    void SwitchAction(const std::shared_ptr<platform::UISwitch>& sender);
    // Keeps pictures in the cache, or not, for the rest of this run.
    void SwitchCacheAction(const std::shared_ptr<platform::UISwitch>& sender);
    // The clear-cache confirmation's answer: OK deletes the files directly in the cache folder.
    void OnClearCacheAlertClicked(long buttonIndex);

    std::string CellIdentifier;
};

}  // namespace hr
