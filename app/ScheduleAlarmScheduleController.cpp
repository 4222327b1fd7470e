/*
 * Edits the reminder kinds as checkmarks on two rows. The constructor loads the stored list,
 * GetCell draws the marks from it, RowSelected changes the marks and rebuilds the list from them,
 * and SaveButtonClicked writes it back. Leaving without that save drops the changes, since
 * ScheduleAlarmController builds a new screen on each tap.
 */
#include "app/ScheduleAlarmScheduleController.h"

#include "app/ChoiceScreen.h"
#include "app/SettingsKeys.h"
#include "app/SettingsTexts.h"
#include "app/SharedTexts.h"
#include "device/ShiftReminderScheduler.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UINavigationController.h"

namespace hr {
namespace {

constexpr long KindRowCount = 2;
// A row's number is what gets stored for it, so the order must agree with the start and end codes
// that ScheduleAlarmController::KindsSummary turns back into text.
const char* const KindRowLabels[KindRowCount] = {ShiftStartText, ShiftEndText};

// A row without a cell counts as unchecked.
bool Checked(const std::shared_ptr<platform::UITableViewCell>& cell) {
    return cell && cell->Accessory() == platform::UITableViewCellAccessory::Checkmark;
}

}  // namespace

ScheduleAlarmScheduleController::ScheduleAlarmScheduleController()
    : UITableViewController(platform::UITableViewStyle::Grouped),
      CellIdentifier(SettingsCellId),
      SelectedKinds(SettingText(AlarmKindsKey, "")) {}

void ScheduleAlarmScheduleController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_ScheduleAlarmScheduleController",
                                      [] { return std::make_shared<ScheduleAlarmScheduleController>(); });
}

long ScheduleAlarmScheduleController::NumberOfSections(platform::UITableView&) {
    return 1;
}

long ScheduleAlarmScheduleController::RowsInSection(platform::UITableView&, long) {
    return KindRowCount;
}

std::string ScheduleAlarmScheduleController::TitleForHeader(platform::UITableView&, long) {
    return {};
}

std::string ScheduleAlarmScheduleController::TitleForFooter(platform::UITableView&, long) {
    return {};
}

std::shared_ptr<platform::UITableViewCell> ScheduleAlarmScheduleController::GetCell(
    platform::UITableView& tableView, const platform::NSIndexPath& indexPath) {
    auto cell = choice::Cell(tableView, CellIdentifier, platform::UITableViewCellStyle::Default);
    const long row = indexPath.Row;
    if (row < 0 || row >= KindRowCount) return cell;
    cell->TextLabel()->SetText(KindRowLabels[row]);
    // The row number is searched as text: with "1" stored, row 0 gets no mark here and row 1 does.
    // This works for single digits only; a stored "10" would also match rows 0 and 1.
    if (SelectedKinds.find(std::to_string(row)) != std::string::npos)
        cell->SetAccessory(platform::UITableViewCellAccessory::Checkmark);
    return cell;
}

void ScheduleAlarmScheduleController::RowSelected(platform::UITableView& tableView,
                                                  const platform::NSIndexPath& indexPath) {
    tableView.DeselectRow(indexPath, false);
    auto tapped = tableView.CellAt(indexPath);
    if (!tapped) return;
    auto rowCell = [&](long row) {
        return tableView.CellAt(platform::NSIndexPath::FromRowSection(row, indexPath.Section));
    };
    // The marks are counted before the tap takes effect, so that the only checked row cannot be
    // switched off. With none checked the tap goes through.
    long checked = 0;
    for (long row = 0; row < KindRowCount; ++row) checked += Checked(rowCell(row)) ? 1 : 0;
    if (checked == 1 && Checked(tapped)) return;  // the last chosen kind stays
    tapped->SetAccessory(Checked(tapped) ? platform::UITableViewCellAccessory::None
                                         : platform::UITableViewCellAccessory::Checkmark);
    // The list is rebuilt in row order, whatever the order of the taps. With both rows checked, a
    // tap on row 0 leaves "1" plus a separator, and the last loop cuts the separator to give "1".
    std::string kinds;
    for (long row = 0; row < KindRowCount; ++row)
        if (Checked(rowCell(row))) kinds += std::to_string(row) + ShiftReminderScheduler::KindSeparator;
    while (!kinds.empty() && kinds.back() == ShiftReminderScheduler::KindSeparator) kinds.pop_back();
    SelectedKinds = kinds;
}

void ScheduleAlarmScheduleController::SaveButtonClicked() {
    auto& defaults = platform::UserDefaults::StandardUserDefaults();
    // Written before the pop, so that KindsSummary finds the new list when the settings screen
    // reappears.
    defaults.SetString(SelectedKinds, AlarmKindsKey);
    defaults.Synchronize();
    if (auto navigation = NavigationController()) navigation->PopViewController(true);
}

void ScheduleAlarmScheduleController::ViewWillAppear(bool animated) {
    UITableViewController::ViewWillAppear(animated);
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(false, false);
    NavigationItem()->SetTitle(AlarmKindsLabel);
    NavigationItem()->SetRightBarButtonItem(
        choice::Button(OkButtonText, shared_from_this(), &ScheduleAlarmScheduleController::SaveButtonClicked),
        false);
    choice::SetLabels(*TableView(), {ShiftStartText, ShiftEndText});
}

void ScheduleAlarmScheduleController::ViewWillDisappear(bool animated) {
    UITableViewController::ViewWillDisappear(animated);
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(true, false);
}

}  // namespace hr
