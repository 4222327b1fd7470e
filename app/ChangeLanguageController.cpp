/*
 * Lets the user choose one of three languages in a table. The stored language is read once, when
 * the screen is made; a tap then moves the checkmark and changes SelectedLanguage, but nothing is
 * stored yet. Only the save button writes the choice and announces it, so leaving the screen
 * another way drops the tap.
 */
#include "app/ChangeLanguageController.h"

#include "app/ChoiceScreen.h"
#include "app/InternationalControl.h"
#include "app/SettingsTexts.h"
#include "app/SharedTexts.h"
#include "platform/core/NSNotificationCenter.h"
#include "platform/ui/UINavigationController.h"

namespace hr {
namespace {

// Pairs the text a row shows with the code that is stored for it.
struct Language {
    const char* name;
    const char* code;
};
// Serves as row count, array size and bounds check. A further language needs this raised, or the
// table does not compile; raised without an entry, it would leave a row with a null name.
constexpr long LanguageRowCount = 3;
constexpr Language Languages[LanguageRowCount] = {
    {FirstLanguageName, FirstLanguageCode},
    {SecondLanguageName, SecondLanguageCode},
    {ThirdLanguageName, ThirdLanguageCode},
};

}  // namespace

// SelectedLanguage stays empty when no language was stored before, and then no row gets a
// checkmark.
ChangeLanguageController::ChangeLanguageController()
    : UITableViewController(platform::UITableViewStyle::Grouped),
      CellIdentifier(SettingsCellId),
      SelectedLanguage(InternationalControl::GetUserLanguage()) {}

void ChangeLanguageController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_ChangeLanguageController",
                                      [] { return std::make_shared<ChangeLanguageController>(); });
}

long ChangeLanguageController::NumberOfSections(platform::UITableView&) {
    return 1;
}

long ChangeLanguageController::RowsInSection(platform::UITableView&, long) {
    return LanguageRowCount;
}

std::string ChangeLanguageController::TitleForHeader(platform::UITableView&, long) {
    return {};
}

std::string ChangeLanguageController::TitleForFooter(platform::UITableView&, long) {
    return {};
}

std::shared_ptr<platform::UITableViewCell> ChangeLanguageController::GetCell(
    platform::UITableView& tableView, const platform::NSIndexPath& indexPath) {
    auto cell = choice::Cell(tableView, CellIdentifier, platform::UITableViewCellStyle::Default);
    const long row = indexPath.Row;
    // A row outside the table gets a bare cell, which avoids reading past the array.
    if (row < 0 || row >= LanguageRowCount) return cell;
    cell->TextLabel()->SetText(Languages[row].name);
    // An empty SelectedLanguage equals no code, so this is false for each row until something is
    // chosen.
    if (SelectedLanguage == Languages[row].code)
        cell->SetAccessory(platform::UITableViewCellAccessory::Checkmark);
    return cell;
}

void ChangeLanguageController::RowSelected(platform::UITableView& tableView,
                                           const platform::NSIndexPath& indexPath) {
    tableView.DeselectRow(indexPath, false);
    // Clears the checkmarks before the new one is set, so that two rows are not marked at once. A
    // row without a cell at the moment is passed over.
    for (long row = 0; row < LanguageRowCount; ++row)
        if (auto cell = tableView.CellAt(platform::NSIndexPath::FromRowSection(row, indexPath.Section)))
            cell->SetAccessory(platform::UITableViewCellAccessory::None);
    auto tapped = tableView.CellAt(indexPath);
    if (tapped) tapped->SetAccessory(platform::UITableViewCellAccessory::Checkmark);
    const std::string label = tapped ? tapped->TextLabel()->Text() : std::string();
    SelectedLanguage = FirstLanguageCode;
    // The code is found through the label's text: a tap on the second row reads SecondLanguageName
    // and selects SecondLanguageCode. The names in the table must therefore differ from each
    // other.
    for (const auto& language : Languages)
        if (label == language.name) SelectedLanguage = language.code;
}

void ChangeLanguageController::SaveButtonClicked() {
    // Nothing stored and nothing tapped: there is no choice to save.
    if (SelectedLanguage) {
        // Stored before the notification goes out, so that an observer asking for the language
        // already gets the new one.
        InternationalControl::SetUserLanguage(*SelectedLanguage);
        platform::NSNotificationCenter::DefaultCenter().PostNotificationName(LanguageChanged);
    }
    if (auto navigation = NavigationController()) navigation->PopViewController(true);
}

void ChangeLanguageController::ViewWillAppear(bool animated) {
    UITableViewController::ViewWillAppear(animated);
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(false, false);
    NavigationItem()->SetTitle(LanguageLabel);
    // Made here and not in the constructor, where shared_from_this cannot be used yet. The button
    // holds the screen weakly and so does not keep it alive.
    NavigationItem()->SetRightBarButtonItem(
        choice::Button(OkButtonText, shared_from_this(), &ChangeLanguageController::SaveButtonClicked),
        false);
}

void ChangeLanguageController::ViewWillDisappear(bool animated) {
    UITableViewController::ViewWillDisappear(animated);
    // Undoes what ViewWillAppear did, as the application starts with the bar hidden.
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(true, false);
}

}  // namespace hr
