/*
 * Builds a settings table with one section and carries out what its rows do. The row number ties
 * it together: it picks the label, the accessory and the action, so SettingRowLabels, GetCell and
 * RowSelected must change as one. Touching a switch and tapping its row both end in the same
 * action method, SwitchAction for the user defaults or SwitchCacheAction for a flag on the shared
 * AppDelegate. Clearing the cache goes through an alert whose answer comes back to
 * OnClearCacheAlertClicked, which reports the outcome in a banner.
 */
#include "app/SettingViewController.h"

#include <exception>
#include <vector>

#include "app/AppDelegate.h"
#include "app/HomeTexts.h"
#include "app/ScheduleAlarmController.h"
#include "app/SettingsKeys.h"
#include "app/SettingsTexts.h"
#include "app/SharedTexts.h"
#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "views/MessageBanner.h"

namespace hr {
namespace {

constexpr long SettingRowCount = 5;
constexpr platform::CGRect SettingSwitchFrame{0, 0, 120, 20};
// The order is the row order: index 3, for example, is the keep-pictures row that GetCell and
// RowSelected treat as a switch row.
const char* const SettingRowLabels[SettingRowCount] = {RememberPasswordLabel, LanguageLabel, RemindersTitle,
                                                       CachePicturesLabel, ClearCacheLabel};

// Reaches the switch through the table, since the controller keeps no reference to it. The result
// is null when the table gives no cell for the row or the accessory is not a switch, so callers
// must check it.
std::shared_ptr<platform::UISwitch> AccessorySwitch(platform::UITableView& table, long row) {
    auto cell = table.CellAt(platform::NSIndexPath::FromRowSection(row, 0));
    return cell ? std::dynamic_pointer_cast<platform::UISwitch>(cell->AccessoryView()) : nullptr;
}

}  // namespace

SettingViewController::SettingViewController()
    : UITableViewController(platform::UITableViewStyle::Grouped), CellIdentifier(SettingsCellId) {
    // Both selector names must match the texts GetCell passes to AddTarget, or a touched switch
    // finds no action.
    ExportSelector("SwitchAction:", [this](const SelectorArgs& args) {
        SwitchAction(platform::ActionSender<platform::UISwitch>(args));
    });
    ExportSelector("SwitchCacheAction:", [this](const SelectorArgs& args) {
        SwitchCacheAction(platform::ActionSender<platform::UISwitch>(args));
    });
}

void SettingViewController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_SettingViewController",
                                      [] { return std::make_shared<SettingViewController>(); });
}

long SettingViewController::NumberOfSections(platform::UITableView&) {
    return 1;
}

long SettingViewController::RowsInSection(platform::UITableView&, long) {
    return SettingRowCount;
}

std::string SettingViewController::TitleForHeader(platform::UITableView&, long) {
    return {};
}

std::string SettingViewController::TitleForFooter(platform::UITableView&, long) {
    return {};
}

std::shared_ptr<platform::UITableViewCell> SettingViewController::GetCell(
    platform::UITableView& tableView, const platform::NSIndexPath& indexPath) {
    auto cell = tableView.DequeueReusableCell(CellIdentifier);
    // The Value1 style brings a detail label, which ViewWillAppear fills with the language name on
    // row 1.
    if (!cell)
        cell = std::make_shared<platform::UITableViewCell>(platform::UITableViewCellStyle::Value1,
                                                           CellIdentifier);
    const long row = indexPath.Row;
    // The range check keeps an unexpected row from reading past the label array; such a row keeps
    // the text its cell already had.
    if (row >= 0 && row < SettingRowCount) cell->TextLabel()->SetText(SettingRowLabels[row]);
    if (row == 0 || row == 3) {
        // A new switch is made each time one of these rows is supplied, so row 0 shows the value
        // stored at that moment.
        auto toggle = std::make_shared<platform::UISwitch>(SettingSwitchFrame);
        if (row == 0) {
            // Only the exact text "true" turns the switch on; a key that was never written counts
            // as "false".
            const auto stored =
                platform::UserDefaults::StandardUserDefaults().StringForKey(RememberPasswordKey);
            toggle->SetOn(stored.value_or(FalseText) == TrueText);
        } else {
            toggle->SetOn(true);
        }
        // shared_from_this needs a controller already owned by a shared_ptr, as the factory in
        // Register provides; it could not be called from the constructor.
        toggle->AddTarget(shared_from_this(), row == 0 ? "SwitchAction:" : "SwitchCacheAction:",
                          platform::UIControlEvent::ValueChanged);
        cell->SetAccessoryView(toggle);
    } else if (row == 2) {
        cell->SetAccessory(platform::UITableViewCellAccessory::DisclosureIndicator);
    }
    return cell;
}

void SettingViewController::RowSelected(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) {
    tableView.DeselectRow(indexPath, false);
    switch (indexPath.Row) {
        case 0:
        case 3:
            if (auto toggle = AccessorySwitch(tableView, indexPath.Row)) {
                // The switch is flipped before its action is called, because both actions read the
                // new state from sender->On().
                toggle->SetOn(!toggle->On(), false);
                indexPath.Row == 0 ? SwitchAction(toggle) : SwitchCacheAction(toggle);
            }
            break;
        case 2:
            if (auto navigation = NavigationController())
                navigation->PushViewController(std::make_shared<ScheduleAlarmController>(), true);
            break;
        case 4: {
            auto alert = std::make_shared<platform::UIAlertView>(
                "", ClearCacheQuestion, nullptr, CancelButtonText, std::vector<std::string>{OkButtonText});
            alert->Show();
            // The handler holds the screen weakly, so an open alert does not keep it alive; an
            // answer that comes after the screen is gone does nothing.
            std::weak_ptr<platform::NSObject> self = weak_from_this();
            alert->Clicked.Subscribe([self](const std::shared_ptr<platform::UIAlertView>&, long index) {
                if (auto screen = std::static_pointer_cast<SettingViewController>(self.lock()))
                    screen->OnClearCacheAlertClicked(index);
            });
            break;
        }
        default:
            break;
    }
}

void SettingViewController::SwitchAction(const std::shared_ptr<platform::UISwitch>& sender) {
    if (!sender) return;
    auto& defaults = platform::UserDefaults::StandardUserDefaults();
    // Stored as text rather than as a boolean, in the same two words GetCell compares against.
    defaults.SetString(sender->On() ? TrueText : FalseText, RememberPasswordKey);
    defaults.Synchronize();
}

void SettingViewController::SwitchCacheAction(const std::shared_ptr<platform::UISwitch>& sender) {
    if (!sender) return;
    AppDelegate::Shared()->CachePictures = sender->On();
}

void SettingViewController::OnClearCacheAlertClicked(long buttonIndex) {
    // Cancel is index 0 and OK, the one other button, index 1; any other answer leaves the cache
    // alone.
    if (buttonIndex != 1) return;
    const auto& environment = platform::Environment::Current();
    // Without a cache folder there is nothing to delete, and the method ends without a banner.
    if (!platform::File::Exists(environment.DocumentsFolder() / CacheFolder)) return;
    // Empty means no failure so far, and the first file error is the one kept. If the second of
    // three files cannot be deleted, the first and third still go, its message reaches the console
    // and the error banner is shown.
    std::string failure;
    try {
        // Reached without following a link: a link planted there is set aside, not emptied.
        const auto cache = environment.Documents(CacheFolder);
        for (const auto& name : cache.FileNames()) {  // sub-folders stay
            try {
                cache.Delete(name);
            } catch (const std::exception& error) {
                // A file that cannot go stays; the others are still deleted.
                if (failure.empty()) failure = error.what();
            }
        }
    } catch (const std::exception& error) {
        failure = error.what();  // the folder cannot be reached or listed: nothing was cleared
    }
    // A cache that kept pictures is not told as cleared.
    if (!failure.empty()) {
        platform::Console::WriteLine("The picture cache was not cleared: " + failure);
        MessageBanner::Show(ErrorTitle, CacheNotClearedText, MessageBanner::ErrorKind);
        return;
    }
    MessageBanner::Show(SuccessTitle, CacheClearedText, MessageBanner::SuccessKind);
}

void SettingViewController::ViewWillAppear(bool animated) {
    UITableViewController::ViewWillAppear(animated);
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(false, false);
    NavigationItem()->SetTitle(SettingsTabTitle);
    const auto cells = TableView()->VisibleCells();
    // Bounded by both counts: with three visible cells only labels 0 to 2 are written, and with
    // none the loop does nothing.
    for (long row = 0; row < SettingRowCount && row < static_cast<long>(cells.size()); ++row) {
        cells[static_cast<std::size_t>(row)]->TextLabel()->SetText(SettingRowLabels[row]);
        cells[static_cast<std::size_t>(row)]->TextLabel()->SizeToFit();
    }
    // The size check must come first, as cells[1], the language row, exists only when two or more
    // cells are visible.
    if (cells.size() > 1 && cells[1]->DetailTextLabel())
        cells[1]->DetailTextLabel()->SetText(FirstLanguageName);
}

void SettingViewController::ViewWillDisappear(bool animated) {
    UITableViewController::ViewWillDisappear(animated);
    // Undoes the bar shown by ViewWillAppear; the two calls must stay a pair.
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(true, false);
}

}  // namespace hr
