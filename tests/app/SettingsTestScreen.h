/*
 * Gives tests of the settings tab one object that signs a user in, opens the tab and finds its
 * cells and switches. The lookups start from whichever controller is on top at that moment, so
 * they serve a table pushed over the settings screen too. Open() comes first, as it shows the tabs
 * that Navigation() goes through.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/SettingViewController.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITableViewCell.h"
#include "tests/app/HomeTestScreen.h"

namespace settingstest {

// The home tabs of a signed-in user with the settings tab chosen.
struct SettingsScreen {
    hometest::HomeScreen home;

    void Open() {
        home.Show(hometest::HomeScreen::User(hometest::HomeScreen::Functions({})));
        home.driver.Tap(hr::SettingsTabTitle);
    }
    std::shared_ptr<platform::UINavigationController> Navigation() const {
        return home.tabs->SettingsNavigation;
    }
    std::shared_ptr<platform::UIViewController> Top() const { return Navigation()->TopViewController(); }
    // Null when the top screen is of another type, so it also serves as a type check.
    template <typename Screen>
    std::shared_ptr<Screen> TopAs() const {
        return std::dynamic_pointer_cast<Screen>(Top());
    }
    // A cell of the table on top of the settings tab.
    std::shared_ptr<platform::UITableViewCell> Cell(long row) const {
        auto table = std::dynamic_pointer_cast<platform::UITableViewController>(Top());
        return table ? table->TableView()->CellAt(platform::NSIndexPath::FromRowSection(row, 0)) : nullptr;
    }
    // Null when the row has no cell or its accessory view is not a switch.
    std::shared_ptr<platform::UISwitch> Switch(long row) const {
        auto cell = Cell(row);
        return cell ? std::dynamic_pointer_cast<platform::UISwitch>(cell->AccessoryView()) : nullptr;
    }
    std::string Detail(long row) const {
        auto cell = Cell(row);
        return cell && cell->DetailTextLabel() ? cell->DetailTextLabel()->Text() : "";
    }
    // The row must exist: the cell is used here without a null test.
    bool Checked(long row) const {
        return Cell(row)->Accessory() == platform::UITableViewCellAccessory::Checkmark;
    }
    static std::optional<std::string> Setting(const char* key) {
        return platform::UserDefaults::StandardUserDefaults().StringForKey(key);
    }
    static void Store(const char* key, const std::string& value) {
        // SetString takes the value before the key, the reverse of Store.
        platform::UserDefaults::StandardUserDefaults().SetString(value, key);
    }
};

}  // namespace settingstest
