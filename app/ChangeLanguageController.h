#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UITableViewController.h"

namespace hr {

// The three languages with a checkmark on the chosen one and a save button that stores the
// choice and announces it (LanguageChanged). Nothing in the client opens it.
class ChangeLanguageController : public platform::UITableViewController {
  public:
    ChangeLanguageController();
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_ChangeLanguageController"; }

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
    std::optional<std::string> SelectedLanguage;
};

}  // namespace hr
