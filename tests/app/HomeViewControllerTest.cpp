/*
 * Tests the home screen's header, its menu grid and the screens its buttons open. Most tests give
 * HomeScreen a user with a chosen function list, call Show, and read back the buttons, the error
 * banners or the navigation stack. The function list decides which buttons exist, while their
 * order comes from the feature numbers. Several tests also follow the navigation bar, toolbar and
 * tab bar, whose state changes as the home screen appears and leaves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/HomeTexts.h"
#include "app/HomeViewController.h"
#include "app/SharedTexts.h"
#include "device/AttendanceViewController.h"
#include "host/backoffice/DemoData.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIMessageBannerManager.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarController.h"
#include "web/QueryBranchInfoViewController.h"
#include "tests/app/HomeTestScreen.h"
#include "web/QueryToApprovalViewController.h"
#include "web/TripHistory.h"

using hometest::HomeScreen;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;
using Titles = std::vector<std::string>;

// The line is part 1, PartSeparator, part 2, InfoSeparator, part 3. A missing part counts as empty
// text and its separators stay, so three missing parts give just the two separators.
TEST(HomeViewControllerTest, ShowsTheUsersNameAndInformationLine) {
    struct Case {
        std::optional<std::string> part1, part2, part3;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"Head office", "Operations", "Staff",
         std::string("Head office") + hr::PartSeparator + "Operations" + hr::InfoSeparator + "Staff"},
        {std::nullopt, std::nullopt, std::nullopt, std::string(hr::PartSeparator) + hr::InfoSeparator},
        {"", "Operations", std::nullopt, std::string(hr::PartSeparator) + "Operations" + hr::InfoSeparator},
    };
    for (const auto& c : cases) {
        // A new screen for each case, so nothing shown for one can reach the next.
        HomeScreen screen;
        auto user = HomeScreen::User(HomeScreen::Functions({}));
        user.InfoPart1 = c.part1;
        user.InfoPart2 = c.part2;
        user.InfoPart3 = c.part3;
        screen.Show(user);
        EXPECT_EQ(screen.driver.Get("lblUserName")->Describe().Text, "Alice Archer");
        EXPECT_EQ(screen.home->lblUserInfo->Text(), c.line);
        ASSERT_TRUE(screen.home->User.has_value());
        // The controller keeps its own copy of the session's user, available after it has loaded.
        EXPECT_EQ(screen.home->User->DisplayName, "Alice Archer");
    }
}

// The menu goes through the known features in order and looks each one up in the list, so the
// list's own order is lost. In the second case codes 10, 2 and 9 come out as 2, 9, 10.
TEST(HomeViewControllerTest, BuildsOneButtonPerKnownFeatureInFeatureOrder) {
    struct Case {
        const char* name;
        Entries entries;
        Titles titles;
    };
    const std::vector<Case> cases = {
        {"empty list", {}, {}},
        {"list order does not matter",
         {{hr::FeatureCode10, "Offices"}, {hr::FeatureCode2, "Punch"}, {hr::FeatureCode9, "To approve"}},
         {"Punch", "To approve", hr::FeatureTitle10}},
        {"first entry of a code wins",
         {{hr::FeatureCode1, "Schedule"}, {hr::FeatureCode1, "Roster"}},
         {"Schedule"}},
        {"unknown, differently cased, padded and missing codes match nothing",
         {{"F0011", "Unknown"},
          {"f0001", "Lower"},
          {" F0001", "Padded"},
          {"", "Empty"},
          {hr::FeatureCode3, "Notices"}},
         {"Notices"}},
        {"feature 10 takes its own title", {{hr::FeatureCode10, "anything"}}, {hr::FeatureTitle10}},
    };
    for (const auto& c : cases) {
        HomeScreen screen;
        screen.Show(HomeScreen::User(HomeScreen::Functions(c.entries)));
        EXPECT_EQ(screen.MenuTitles(), c.titles) << c.name;
        EXPECT_EQ(screen.home->MenuItems.size(), c.titles.size()) << c.name;
        // An entry that matches no feature is passed over silently; the banner is kept for a list
        // that is missing altogether, and even an empty list raises none.
        EXPECT_TRUE(screen.driver.TransientMessages().empty()) << c.name;
    }

    // An entry without a code is skipped too.
    HomeScreen screen;
    // Two gaps in one list: the entry without a code gives no button, while the one with a code
    // but no title still gives a button, with empty text.
    auto user = HomeScreen::User(
        std::vector<hr::FunctionEntry>{{std::nullopt, "No code"}, {hr::FeatureCode4, std::nullopt}});
    screen.Show(user);
    EXPECT_EQ(screen.MenuTitles(), Titles{""});
    // The image belongs to the feature and not to the entry, so it is there even when the server
    // sends no title.
    EXPECT_EQ(screen.home->MenuItems[0].ImageFile, hr::FeatureImage4);
}

// The frames follow from 80-point buttons in columns 100 points apart, starting at x 20 and y 240.
// The feature number sets the order but leaves no gap: features 2, 9 and 10 fill the first three
// places of one row.
TEST(HomeViewControllerTest, LaysTheMenuOutThreeToARowBelowTheHeader) {
    HomeScreen screen;
    screen.Show(HomeScreen::User(HomeScreen::Functions(
        {{hr::FeatureCode10, "x"}, {hr::FeatureCode2, "Punch"}, {hr::FeatureCode9, "Approvals"}})));
    auto buttons = screen.MenuButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->Frame(), platform::CGRect(20, 240, 80, 80));
    EXPECT_EQ(buttons[1]->Frame(), platform::CGRect(120, 240, 80, 80));
    EXPECT_EQ(buttons[2]->Frame(), platform::CGRect(220, 240, 80, 80));
    EXPECT_EQ(screen.home->scrollView->AutoresizingMask(), platform::UIViewAutoresizing::FlexibleWidth);

    // Every feature the demo back office grants, with the titles it sends.
    Entries demo;
    for (const auto& entry : host::DemoData::Functions()) demo.emplace_back(entry.featureCode, entry.title);
    HomeScreen all;
    all.Show(HomeScreen::User(HomeScreen::Functions(demo)));
    buttons = all.MenuButtons();
    ASSERT_EQ(buttons.size(), 10u);
    // Rows are 94 points apart, which leaves 14 points between buttons 80 points high.
    const float rows[] = {240, 334, 428, 522};
    const float columns[] = {20, 120, 220};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The column is the remainder and the row the quotient of i by 3. Button 9, the tenth, has
        // remainder 0 and quotient 3, so it stands alone at (20, 522).
        EXPECT_EQ(buttons[i]->Frame().Origin, platform::CGPoint(columns[i % 3], rows[i / 3])) << i;
        EXPECT_EQ(buttons[i]->TitleColor(platform::UIControlState::Normal), platform::UIColor::Black());
        EXPECT_NE(buttons[i]->ImageForState(platform::UIControlState::Normal), nullptr) << i;
        // Index 9 is feature 10, whose title comes from the client; the others show what the demo
        // office sends.
        const std::string expected = i == 9 ? hr::FeatureTitle10 : demo[i].second;
        EXPECT_EQ(buttons[i]->Title(platform::UIControlState::Normal), expected);
    }
}

// A missing list is an error, unlike an empty one. The header is still filled in, so the failure
// costs the user only the menu.
TEST(HomeViewControllerTest, AMissingFunctionListShowsAnErrorBannerAndNoMenu) {
    HomeScreen screen;
    screen.Show(HomeScreen::User(std::nullopt));
    EXPECT_TRUE(screen.MenuButtons().empty());
    EXPECT_TRUE(screen.home->MenuItems.empty());
    const auto banners = platform::UIMessageBannerManager::SharedInstance().Banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]->Title(), hr::ErrorTitle);
    EXPECT_EQ(banners[0]->Text(), hr::FailureText);
    EXPECT_EQ(banners[0]->Kind(), platform::UIMessageBannerKind::Error);
    EXPECT_EQ(screen.home->lblUserName->Text(), "Alice Archer");

    // No user at all is handled like a user without a list: empty name, no buttons, one banner.
    // The first screen still exists here, yet its banner is not counted, because each HomeScreen
    // has a platform environment of its own.
    HomeScreen signedOut;
    signedOut.Show(std::nullopt);
    EXPECT_TRUE(signedOut.MenuButtons().empty());
    EXPECT_EQ(signedOut.home->lblUserName->Text(), "");
    EXPECT_EQ(signedOut.driver.TransientMessages().size(), 1u);
}

// Feature 3 has a button but no screen: tapping it changes nothing.
TEST(HomeViewControllerTest, TheNoticesButtonOpensNothing) {
    HomeScreen screen;
    screen.Show(HomeScreen::User(HomeScreen::Functions({{hr::FeatureCode3, "Notices"}})));
    const auto buttons = screen.MenuButtons();
    ASSERT_EQ(buttons.size(), 1u);
    // A real tap through the driver, so the button is shown to be reachable and still open
    // nothing.
    screen.driver.Tap(buttons[0]);
    EXPECT_EQ(screen.tabs->HomeNavigation->ViewControllers().size(), 1u);
    // This flag is raised when a menu screen is opened, so false shows that no opening was even
    // begun.
    EXPECT_FALSE(screen.home->HidesBottomBarWhenPushed());
    EXPECT_TRUE(screen.tabs->HomeNavigation->NavigationBarHidden());
}

// The screens the menu's buttons open, with their titles. Pushed but not shown: the web
// screens load their pages in test_webscreens.
TEST(HomeViewControllerTest, EachBuiltFeatureOpensItsScreenWithItsTitle) {
    using Opened = std::shared_ptr<platform::UIViewController>;
    // The check is a function because each row tests for a different class, which a table of plain
    // values could not hold.
    struct Case {
        const char* code;
        const char* title;
        std::function<bool(const Opened&)> opens;
    };
    const std::vector<Case> cases = {
        {hr::FeatureCode2, hr::FeatureTitle2,
         [](const Opened& screen) { return std::dynamic_pointer_cast<hr::AttendanceViewController>(screen) != nullptr; }},
        {hr::FeatureCode5, hr::FeatureTitle5,
         [](const Opened& screen) { return std::dynamic_pointer_cast<hr::TripHistory>(screen) != nullptr; }},
        {hr::FeatureCode9, hr::FeatureTitle9,
         [](const Opened& screen) {
             return std::dynamic_pointer_cast<hr::QueryToApprovalViewController>(screen) != nullptr;
         }},
        {hr::FeatureCode10, hr::FeatureTitle10,
         [](const Opened& screen) {
             return std::dynamic_pointer_cast<hr::QueryBranchInfoViewController>(screen) != nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        HomeScreen screen;
        screen.Show(HomeScreen::User(HomeScreen::Functions({{c.code, "Entry"}})));
        const auto buttons = screen.MenuButtons();
        ASSERT_EQ(buttons.size(), 1u);
        // Sends the button's action directly and does not settle afterwards, so the pushed screen
        // is on the stack but its page is not loaded.
        buttons[0]->SendActionsForControlEvents(platform::UIControlEvent::TouchUpInside);
        const auto& stack = screen.tabs->HomeNavigation->ViewControllers();
        // The home screen stays at the bottom, with the opened one on top.
        ASSERT_EQ(stack.size(), 2u);
        EXPECT_TRUE(c.opens(stack.back()));
        // The title is the client's own text for the feature. The entry's title, "Entry" here,
        // appears on the button alone.
        EXPECT_EQ(stack.back()->Title(), c.title);
        // Still true at this point because the home screen has not yet disappeared; it is set back
        // when that happens.
        EXPECT_TRUE(screen.home->HidesBottomBarWhenPushed());
    }
}

// Goes through the whole transition, unlike the test above: the button is found by its server
// title, tapped, and the push is allowed to finish before the tab bar is looked at.
TEST(HomeViewControllerTest, PunchOpensTheAttendanceScreenWithTheTabBarHidden) {
    HomeScreen screen;
    screen.Show(HomeScreen::User(HomeScreen::Functions({{hr::FeatureCode2, "Punch"}})));
    screen.driver.Tap("Punch");
    screen.driver.Settle();
    auto top = screen.tabs->HomeNavigation->TopViewController();
    ASSERT_TRUE(std::dynamic_pointer_cast<hr::AttendanceViewController>(top));
    EXPECT_EQ(top->Title(), hr::FeatureTitle2);
    EXPECT_TRUE(screen.tabs->TabBar()->Hidden());
}

// Follows the bars through one round trip. The home screen hides the navigation bar and toolbar
// when it appears and shows them again when it leaves, while the tab bar does the opposite and is
// hidden for the opened screen.
TEST(HomeViewControllerTest, HidesTheBarsWhileShownAndShowsThemForTheScreensItOpens) {
    HomeScreen screen;
    screen.Show(HomeScreen::User(HomeScreen::Functions({})));
    auto navigation = screen.tabs->HomeNavigation;
    EXPECT_TRUE(navigation->NavigationBarHidden());
    EXPECT_TRUE(navigation->ToolbarHidden());
    // The content is 600 points high whatever the menu holds; the list is empty here. The scroll
    // view itself fills the whole view.
    EXPECT_EQ(screen.home->scrollView->ContentSize(), platform::CGSize(320, 600));
    EXPECT_EQ(screen.home->scrollView->Frame(), platform::CGRect({0, 0}, screen.home->View()->Frame().Size));

    // A plain controller will do, since OpenMenuScreen gives it the title and pushes it. This
    // keeps the test free of what a real feature screen loads.
    auto opened = std::make_shared<platform::UIViewController>();
    screen.home->OpenMenuScreen(opened, hr::FeatureTitle7);
    // Read before Settle, while the push is still under way; the same flag is false once the home
    // screen has left.
    EXPECT_TRUE(screen.home->HidesBottomBarWhenPushed());
    screen.driver.Settle();
    EXPECT_EQ(navigation->TopViewController(), opened);
    EXPECT_EQ(opened->Title(), hr::FeatureTitle7);
    EXPECT_FALSE(navigation->NavigationBarHidden());
    EXPECT_FALSE(navigation->ToolbarHidden());
    EXPECT_FALSE(screen.home->HidesBottomBarWhenPushed());  // set back as the home screen left
    EXPECT_TRUE(screen.tabs->TabBar()->Hidden());           // decided when the push started

    // Going back must undo each change: both bars hidden again by the home screen, and the tab bar
    // returned.
    screen.driver.GoBack();
    EXPECT_EQ(navigation->TopViewController(), screen.home);
    EXPECT_TRUE(navigation->NavigationBarHidden());
    EXPECT_TRUE(navigation->ToolbarHidden());
    EXPECT_FALSE(screen.tabs->TabBar()->Hidden());
}

// BuildMenuAlternate accepts a record type it has never seen, as long as it has FeatureCode and
// Title members. The local Grant type proves this, and giving feature 5 before feature 1 proves
// that the menu is put in feature order here too.
TEST(HomeViewControllerTest, TheAlternateBuildReadsAnyRecordWithCodeAndTitle) {
    struct Grant {
        std::optional<std::string> FeatureCode;
        std::optional<std::string> Title;
    };
    HomeScreen screen;
    screen.Show(HomeScreen::User(HomeScreen::Functions({})));
    screen.home->BuildMenuAlternate(std::optional<std::vector<Grant>>(
        std::vector<Grant>{{hr::FeatureCode5, "Trips"}, {hr::FeatureCode1, "Schedule"}}));
    EXPECT_EQ(screen.MenuTitles(), (Titles{"Schedule", "Trips"}));
    // An optional without a list raises the error banner, as in the normal build. The count of one
    // also shows that the successful build before it raised none.
    screen.home->BuildMenuAlternate(std::optional<std::vector<Grant>>());
    EXPECT_EQ(screen.driver.TransientMessages().size(), 1u);
}

TEST(HomeViewControllerTest, HeaderTitleAndReleasedOutlets) {
    HomeScreen screen;
    screen.Show(HomeScreen::User(HomeScreen::Functions({})));
    // A pointer of its own to the controller, whose members are read directly from here on.
    auto home = screen.home;
    // Called by hand: the test checks what the method sets and not when the screen calls it. The
    // back button made here carries the home tab's title for the screens pushed on top.
    home->SetHeaderTitle();
    EXPECT_EQ(home->lblHeader->Text(), hr::HomeHeaderText);
    ASSERT_NE(home->NavigationItem()->BackBarButtonItem(), nullptr);
    EXPECT_EQ(home->NavigationItem()->BackBarButtonItem()->Title(), hr::HomeTabTitle);
    EXPECT_EQ(home->NavigationItem()->BackBarButtonItem()->Style(), platform::UIBarButtonItemStyle::Plain);
    // The controller lets go of its views, so scrollView is null afterwards and
    // HomeScreen::MenuButtons, which reads through it, must not be called any more.
    home->ReleaseOutlets();
    EXPECT_EQ(home->scrollView, nullptr);
    EXPECT_EQ(home->lblHeader, nullptr);
    EXPECT_EQ(home->backgroundImageView, nullptr);
}

}  // namespace
