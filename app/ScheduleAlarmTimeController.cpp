/*
 * Picks one of two lead times by checkmark. The constructor reads the stored choice, GetCell marks
 * its row, RowSelected moves the mark and remembers the row, and SaveButtonClicked writes it and
 * goes back. Until that save the user defaults keep the old value, which ScheduleAlarmController
 * goes on showing.
 */
#include "app/ScheduleAlarmTimeController.h"

#include "app/ChoiceScreen.h"
#include "app/HomeTexts.h"
#include "app/SettingsKeys.h"
#include "app/SettingsTexts.h"
#include "app/SharedTexts.h"
#include "device/ShiftReminderScheduler.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"

namespace hr {
namespace {

constexpr long LeadRowCount = 2;
// The row number doubles as the stored code, so the five-minute row must stay at the place
// ShortLeadTimeCode stands for, or LeadTimeSummary would show the other text.
const char* const LeadRowLabels[LeadRowCount] = {LeadFiveMinutesText, LeadTenMinutesText};

}  // namespace

// With no stored choice the short lead time is preselected, the same default LeadTimeSummary uses,
// so both screens agree before the first save.
ScheduleAlarmTimeController::ScheduleAlarmTimeController()
    : UITableViewController(platform::UITableViewStyle::Grouped),
      CellIdentifier(SettingsCellId),
      SelectedLeadTime(platform::UserDefaults::StandardUserDefaults()
                           .StringForKey(AlarmLeadTimeKey)
                           .value_or(ShiftReminderScheduler::ShortLeadTimeCode)) {}

void ScheduleAlarmTimeController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_ScheduleAlarmTimeController",
                                      [] { return std::make_shared<ScheduleAlarmTimeController>(); });
}

long ScheduleAlarmTimeController::NumberOfSections(platform::UITableView&) {
    return 1;
}

long ScheduleAlarmTimeController::RowsInSection(platform::UITableView&, long) {
    return LeadRowCount;
}

std::string ScheduleAlarmTimeController::TitleForHeader(platform::UITableView&, long) {
    return {};
}

std::string ScheduleAlarmTimeController::TitleForFooter(platform::UITableView&, long) {
    return {};
}

std::shared_ptr<platform::UITableViewCell> ScheduleAlarmTimeController::GetCell(
    platform::UITableView& tableView, const platform::NSIndexPath& indexPath) {
    auto cell = choice::Cell(tableView, CellIdentifier, platform::UITableViewCellStyle::Default);
    const long row = indexPath.Row;
    if (row < 0 || row >= LeadRowCount) return cell;
    cell->TextLabel()->SetText(LeadRowLabels[row]);
    // Whole texts are compared: "1" marks the ten-minute row, and a value that is neither "0" nor
    // "1" marks none.
    if (SelectedLeadTime == std::to_string(row))
        cell->SetAccessory(platform::UITableViewCellAccessory::Checkmark);
    return cell;
}

void ScheduleAlarmTimeController::RowSelected(platform::UITableView& tableView,
                                              const platform::NSIndexPath& indexPath) {
    // The marks are cleared before the tapped row gets its own; the other way round the loop would
    // wipe the new mark too. Tapping the chosen row again leaves it chosen.
    for (long row = 0; row < LeadRowCount; ++row)
        if (auto cell = tableView.CellAt(platform::NSIndexPath::FromRowSection(row, indexPath.Section)))
            cell->SetAccessory(platform::UITableViewCellAccessory::None);
    if (auto cell = tableView.CellAt(indexPath))
        cell->SetAccessory(platform::UITableViewCellAccessory::Checkmark);
    tableView.DeselectRow(indexPath, false);
    SelectedLeadTime = std::to_string(indexPath.Row);
}

void ScheduleAlarmTimeController::SaveButtonClicked() {
    auto& defaults = platform::UserDefaults::StandardUserDefaults();
    // Stored before the pop, so that the settings screen's ViewWillAppear reads the new value.
    defaults.SetString(SelectedLeadTime, AlarmLeadTimeKey);
    defaults.Synchronize();
    if (auto navigation = NavigationController()) navigation->PopViewController(true);
}

void ScheduleAlarmTimeController::ViewWillAppear(bool animated) {
    UITableViewController::ViewWillAppear(animated);
    auto navigation = NavigationController();
    if (navigation) navigation->SetNavigationBarHidden(false, false);
    NavigationItem()->SetTitle(AlarmLeadTimeLabel);
    NavigationItem()->SetRightBarButtonItem(
        choice::Button(OkButtonText, shared_from_this(), &ScheduleAlarmTimeController::SaveButtonClicked),
        false);
    choice::SetLabels(*TableView(), {LeadFiveMinutesText, LeadTenMinutesText});
    if (navigation) {
        // The back item belongs to the screen below, and its title is the text of the back button
        // here; it is absent when no screen lies below.
        if (auto back = navigation->NavigationBar()->BackItem()) back->SetTitle(RemindersTitle);
    }
}

void ScheduleAlarmTimeController::ViewWillDisappear(bool animated) {
    UITableViewController::ViewWillDisappear(animated);
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(true, false);
}

}  // namespace hr
