/*
 * Shows three rows of reminder settings and, on the OK button, cancels and reschedules the
 * reminders. The switch row writes its setting at once through SwitchAction, while the other two
 * push choice screens that write theirs on their own save. Nothing is passed back from those
 * screens: they meet this one only in the user defaults, which ViewWillAppear reads again to
 * refresh the row texts.
 */
#include "app/ScheduleAlarmController.h"

#include "app/HomeTexts.h"
#include "app/ScheduleAlarmScheduleController.h"
#include "app/ScheduleAlarmTimeController.h"
#include "app/SettingsKeys.h"
#include "app/SettingsTexts.h"
#include "app/SharedTexts.h"
#include "device/ShiftReminderScheduler.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableView.h"

namespace hr {
namespace {

constexpr long AlarmRowCount = 3;
constexpr platform::CGRect AlarmSwitchFrame{0, 0, 200, 20};
// Row 0 is the switch, row 1 the lead time, row 2 the kinds; moving a label here means changing
// the row numbers in GetCell, RowSelected and ViewWillAppear.
const char* const AlarmRowLabels[AlarmRowCount] = {AlarmEnabledLabel, AlarmLeadTimeLabel, AlarmKindsLabel};

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match everywhere and the loop
// would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

ScheduleAlarmController::ScheduleAlarmController()
    : UITableViewController(platform::UITableViewStyle::Grouped), CellIdentifier(SettingsCellId) {
    // The name must stay the same as the one GetCell gives to AddTarget.
    ExportSelector("SwitchAction:", [this](const SelectorArgs& args) {
        SwitchAction(platform::ActionSender<platform::UISwitch>(args));
    });
}

void ScheduleAlarmController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_ScheduleAlarmController",
                                      [] { return std::make_shared<ScheduleAlarmController>(); });
}

long ScheduleAlarmController::NumberOfSections(platform::UITableView&) {
    return 1;
}

long ScheduleAlarmController::RowsInSection(platform::UITableView&, long) {
    return AlarmRowCount;
}

std::string ScheduleAlarmController::TitleForHeader(platform::UITableView&, long) {
    return {};
}

std::string ScheduleAlarmController::TitleForFooter(platform::UITableView&, long) {
    return {};
}

// A stored value other than the short code reads as ten minutes; a missing setting counts as the
// short code and reads as five.
std::string ScheduleAlarmController::LeadTimeSummary() {
    return SettingText(AlarmLeadTimeKey, ShiftReminderScheduler::ShortLeadTimeCode) ==
                   ShiftReminderScheduler::ShortLeadTimeCode
               ? LeadFiveMinutesText
               : LeadTenMinutesText;
}

// With no kinds stored the row shows only the separator. Otherwise the codes are swapped for their
// texts in place: start code, separator, end code becomes start text, separator, end text. The end
// pass also runs over the start text just put in, so that text must not contain the end code.
std::string ScheduleAlarmController::KindsSummary() {
    std::string kinds = SettingText(AlarmKindsKey, "");
    if (kinds.empty()) return PartSeparator;
    ReplaceAll(kinds, ShiftReminderScheduler::StartKindCode, ShiftStartText);
    ReplaceAll(kinds, ShiftReminderScheduler::EndKindCode, ShiftEndText);
    return kinds;
}

std::shared_ptr<platform::UITableViewCell> ScheduleAlarmController::GetCell(
    platform::UITableView& tableView, const platform::NSIndexPath& indexPath) {
    auto cell = tableView.DequeueReusableCell(CellIdentifier);
    if (!cell)
        cell = std::make_shared<platform::UITableViewCell>(platform::UITableViewCellStyle::Value1,
                                                           CellIdentifier);
    if (indexPath.Section != 0) return cell;
    const long row = indexPath.Row;
    if (row >= 0 && row < AlarmRowCount) cell->TextLabel()->SetText(AlarmRowLabels[row]);
    if (row == 0) {
        // The switch takes its state from the stored setting, so a rebuilt row shows the last
        // written value; a missing setting means off.
        auto toggle = std::make_shared<platform::UISwitch>(AlarmSwitchFrame);
        toggle->SetOn(SettingText(AlarmEnabledKey, FalseText) == TrueText);
        toggle->AddTarget(shared_from_this(), "SwitchAction:", platform::UIControlEvent::ValueChanged);
        cell->SetAccessoryView(toggle);
    } else if (row == 1 || row == 2) {
        cell->SetAccessory(platform::UITableViewCellAccessory::DisclosureIndicator);
    }
    return cell;
}

void ScheduleAlarmController::RowSelected(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) {
    auto cell = tableView.CellAt(indexPath);
    tableView.DeselectRow(indexPath, false);
    auto navigation = NavigationController();
    switch (indexPath.Row) {
        case 0:
            // A tap on the row acts like a tap on the switch: flip it, then call SwitchAction
            // directly so that the new state is stored. Without a cell or a switch in it nothing
            // changes.
            if (auto toggle =
                    cell ? std::dynamic_pointer_cast<platform::UISwitch>(cell->AccessoryView()) : nullptr) {
                toggle->SetOn(!toggle->On(), false);
                SwitchAction(toggle);
            }
            break;
        case 1:
            if (navigation)
                navigation->PushViewController(std::make_shared<ScheduleAlarmTimeController>(), true);
            break;
        case 2:
            if (navigation)
                navigation->PushViewController(std::make_shared<ScheduleAlarmScheduleController>(), true);
            break;
        default:
            break;
    }
}

void ScheduleAlarmController::SwitchAction(const std::shared_ptr<platform::UISwitch>& sender) {
    if (!sender) return;
    auto& defaults = platform::UserDefaults::StandardUserDefaults();
    defaults.SetString(sender->On() ? TrueText : FalseText, AlarmEnabledKey);
    defaults.Synchronize();
}

void ScheduleAlarmController::SaveButtonClicked() {
    Overlay = std::make_shared<LoadingOverlay>(platform::UIScreen::MainScreen()->Bounds(), LoadingText);
    View()->AddSubview(Overlay);
    ShiftReminderScheduler scheduler;
    // Cancelling comes first so that the new reminders do not pile up on the old ones.
    scheduler.CancelReminders();
    scheduler.ScheduleReminders();
    Overlay->Hide();
    if (auto navigation = NavigationController()) navigation->PopViewController(true);
}

void ScheduleAlarmController::ViewWillAppear(bool animated) {
    UITableViewController::ViewWillAppear(animated);
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(false, false);
    NavigationItem()->SetTitle(RemindersTitle);
    const auto cells = TableView()->VisibleCells();
    // GetCell sets no detail text; it is filled in here from the stored settings. With fewer than
    // three visible cells the rows are left as they are.
    if (cells.size() >= static_cast<std::size_t>(AlarmRowCount)) {
        if (cells[1]->DetailTextLabel()) cells[1]->DetailTextLabel()->SetText(LeadTimeSummary());
        if (cells[2]->DetailTextLabel()) cells[2]->DetailTextLabel()->SetText(KindsSummary());
        for (long row = 0; row < AlarmRowCount; ++row) {
            cells[static_cast<std::size_t>(row)]->TextLabel()->SetText(AlarmRowLabels[row]);
            cells[static_cast<std::size_t>(row)]->TextLabel()->SizeToFit();
        }
    }
    // A strong pointer in the handler would make the screen and its button keep each other alive,
    // so it holds a weak one and does nothing once the screen is gone.
    std::weak_ptr<platform::NSObject> self = weak_from_this();
    NavigationItem()->SetRightBarButtonItem(
        std::make_shared<platform::UIBarButtonItem>(
            OkButtonText, platform::UIBarButtonItemStyle::Plain,
            [self](const std::shared_ptr<platform::UIBarButtonItem>&) {
                if (auto screen = std::static_pointer_cast<ScheduleAlarmController>(self.lock()))
                    screen->SaveButtonClicked();
            }),
        false);
}

void ScheduleAlarmController::ViewWillDisappear(bool animated) {
    UITableViewController::ViewWillDisappear(animated);
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(true, false);
}

}  // namespace hr
