/*
 * Tests a table screen from loading its rows to selection, cell reuse and insets under the bars.
 * ChoiceScreen is both the controller under test and the source of its rows, and it records the
 * selections and the cells it builds. The fixture puts it in a navigation controller and settles
 * the driver, so the rows are loaded before a test body starts. Tests that change the source's
 * data must call ReloadData() before they look at the cells.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIDriver.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITableViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;

namespace {

// Two sections: a choice list with checkmarks, and a value-1 row with a switch.
class ChoiceScreen : public UITableViewController {
  public:
    ChoiceScreen() : UITableViewController(UITableViewStyle::Grouped) {}

    std::vector<std::string> choices = {"5 minutes", "10 minutes"};
    long chosen = 0;
    std::vector<NSIndexPath> selected;
    // Counts newly built choice cells; neither reused cells nor the switch row add to it.
    int cellsMade = 0;
    std::shared_ptr<UISwitch> toggle;

    long NumberOfSections(UITableView&) override { return 2; }
    long RowsInSection(UITableView&, long section) override {
        return section == 0 ? static_cast<long>(choices.size()) : 1;
    }
    std::string TitleForHeader(UITableView&, long section) override {
        return section == 0 ? "Lead time" : "";
    }
    std::string TitleForFooter(UITableView&, long section) override {
        return section == 1 ? "Saved at once" : "";
    }
    std::shared_ptr<UITableViewCell> GetCell(UITableView& table, const NSIndexPath& path) override {
        if (path.Section == 1) {
            // This row bypasses the reuse queue: a request builds a new cell and a new switch, so
            // `toggle` points to the latest one.
            auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, "");
            cell->TextLabel()->SetText("Reminders");
            cell->DetailTextLabel()->SetText("off");
            toggle = std::make_shared<UISwitch>(CGRect(0, 0, 51, 31));
            cell->SetAccessoryView(toggle);
            return cell;
        }
        auto cell = table.DequeueReusableCell("choice");
        if (!cell) {
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "choice");
            ++cellsMade;
        }
        // A reused cell still carries the text and accessory of its former row, so both are set on
        // either path, including None to remove an old checkmark.
        cell->TextLabel()->SetText(choices[static_cast<std::size_t>(path.Row)]);
        cell->SetAccessory(path.Row == chosen ? UITableViewCellAccessory::Checkmark
                                              : UITableViewCellAccessory::None);
        return cell;
    }
    void RowSelected(UITableView& table, const NSIndexPath& path) override {
        selected.push_back(path);
        table.DeselectRow(path, false);
        // The marks are cleared before the new one is set; in the opposite order the loop would
        // wipe the checkmark of the row just tapped.
        for (long row = 0; row < RowsInSection(table, 0); ++row)
            table.CellAt({0, row})->SetAccessory(UITableViewCellAccessory::None);
        table.CellAt(path)->SetAccessory(UITableViewCellAccessory::Checkmark);
    }
};

struct TableTest : testing::Test {
    testsupport::TestEnvironment test;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<ChoiceScreen> screen = std::make_shared<ChoiceScreen>();
    UIDriver driver;

    void SetUp() override {
        auto navigation = std::make_shared<UINavigationController>();
        navigation->PushViewController(screen, false);
        window->SetRootViewController(navigation);
        window->MakeKeyAndVisible();
        driver.Settle();
    }
};

}  // namespace

TEST_F(TableTest, LoadsEveryRowOnFirstAppearanceWithTitlesCellsAndAccessories) {
    auto table = screen->TableView();
    EXPECT_EQ(table->Style(), UITableViewStyle::Grouped);
    EXPECT_EQ(table->NumberOfSections(), 2);
    EXPECT_EQ(table->NumberOfRowsInSection(0), 2);
    const auto cells = table->VisibleCells();
    // Two choices plus the switch row.
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0]->Accessory(), UITableViewCellAccessory::Checkmark);
    EXPECT_EQ(cells[0]->DetailTextLabel(), nullptr);  // default style
    EXPECT_EQ(cells[2]->DetailTextLabel()->Text(), "off");
    EXPECT_EQ(cells[2]->AccessoryView(), screen->toggle);
    EXPECT_EQ(table->IndexPathForCell(cells[1]), NSIndexPath::FromRowSection(1, 0));
    // There are two sections, so section 3 gives null rather than an error.
    EXPECT_EQ(table->CellAt({3, 0}), nullptr);
    // Rows stack under the header; the switch sits at the right of its cell.
    EXPECT_EQ(cells[0]->Frame().Y(), 44);
    EXPECT_EQ(cells[1]->Frame().Y(), 88);
    // The accessory is placed during layout, so layout is forced before its frame is read. Its
    // right edge must end 15 points inside the cell.
    cells[2]->LayoutIfNeeded();
    EXPECT_EQ(screen->toggle->Frame().GetMaxX(), cells[2]->Bounds().Width() - 15);
}

TEST_F(TableTest, ATappedRowIsSelectedAndTheSourceHearsOfIt) {
    driver.Tap("10 minutes");
    ASSERT_EQ(screen->selected.size(), 1u);
    // FromRowSection takes the row first, while the braced form takes the section first: this path
    // and CellAt({0, 1}) below both mean row 1 of section 0.
    EXPECT_EQ(screen->selected[0], NSIndexPath::FromRowSection(1, 0));
    auto table = screen->TableView();
    EXPECT_EQ(table->CellAt({0, 1})->Accessory(), UITableViewCellAccessory::Checkmark);
    EXPECT_EQ(table->CellAt({0, 0})->Accessory(), UITableViewCellAccessory::None);
    // RowSelected deselects the row itself, so no selection is left after the tap; the record in
    // `selected` is what proves it.
    EXPECT_FALSE(table->IndexPathForSelectedRow());

    driver.TapRow(0, 0);
    EXPECT_EQ(screen->selected.back(), NSIndexPath::FromRowSection(0, 0));
    // The switch in the accessory takes its own tap; the row is not selected.
    driver.Tap(screen->toggle);
    EXPECT_TRUE(screen->toggle->On());
    // Still the two row taps from above, so the tap on the switch did not count as a selection.
    EXPECT_EQ(screen->selected.size(), 2u);
    // The table has neither a section 4 nor a row 4, and the driver reports that as an error
    // instead of ignoring the tap.
    EXPECT_THROW(driver.TapRow(4, 0), UIDriverError);

    table->SelectRow({1, 0}, false);  // in code: no RowSelected
    EXPECT_EQ(table->IndexPathForSelectedRow(), NSIndexPath::FromRowSection(0, 1));
    EXPECT_TRUE(table->CellAt({1, 0})->Selected());
    EXPECT_EQ(screen->selected.size(), 2u);
}

TEST_F(TableTest, ReloadHandsCellsBackForReuseByIdentifier) {
    auto table = screen->TableView();
    auto before = table->CellAt({0, 0});
    screen->choices.push_back("15 minutes");
    // Has to be set before the reload, since GetCell compares it with the row to place the
    // checkmark.
    screen->chosen = 2;
    table->ReloadData();
    EXPECT_EQ(screen->cellsMade, 3);  // two reused, one new
    EXPECT_EQ(table->NumberOfRowsInSection(0), 3);
    EXPECT_EQ(table->CellAt({0, 2})->Accessory(), UITableViewCellAccessory::Checkmark);
    bool reused = false;
    // Looks through the visible cells because a reused cell may come back in a different row from
    // the one it had.
    for (const auto& cell : table->VisibleCells()) reused = reused || cell == before;
    EXPECT_TRUE(reused);
    // Cells without identifier are never handed out again.
    EXPECT_EQ(table->DequeueReusableCell(""), nullptr);
}

TEST_F(TableTest, ASourceWithoutACellForARowIsAProgrammingError) {
    struct Broken : UITableViewSource {
        long RowsInSection(UITableView&, long) override { return 1; }
        std::shared_ptr<UITableViewCell> GetCell(UITableView&, const NSIndexPath&) override {
            return nullptr;
        }
    };
    // A separate table outside a window, so the explicit ReloadData() is what asks the broken
    // source for its cell.
    auto table = std::make_shared<UITableView>(CGRect(0, 0, 320, 480));
    table->SetSource(std::make_shared<Broken>());
    EXPECT_THROW(table->ReloadData(), std::logic_error);
}

TEST_F(TableTest, ATableScreenKeepsItsRowsClearOfTheNavigationBar) {
    auto navigation = screen->NavigationController();
    auto table = screen->TableView();
    navigation->SetNavigationBarHidden(false, false);
    navigation->SetToolbarHidden(false, false);
    driver.Settle();
    // The top inset reaches to the bar's lower edge, not just its height, so any space above the
    // bar is covered too. The bottom inset is the toolbar's height.
    EXPECT_EQ(table->ContentInset().Top, navigation->NavigationBar()->Frame().GetMaxY());
    EXPECT_EQ(table->ContentInset().Bottom, navigation->Toolbar()->Frame().Height());
    // At rest the content is scrolled up by its inset: with an inset of 64 the offset would be
    // -64, which puts the content's start right under the bar.
    EXPECT_EQ(table->ContentOffset().Y, -table->ContentInset().Top);
    driver.TapRow(0, 0);  // the first row shows below the bar
    EXPECT_EQ(screen->selected.size(), 1u);
    navigation->SetNavigationBarHidden(true, false);
    // Checked without another Settle(): hiding the bar must update the inset at once and move the
    // offset along, or a gap would remain at the top.
    EXPECT_EQ(table->ContentInset().Top, 0);
    EXPECT_EQ(table->ContentOffset().Y, 0);
}
