/*
 * Drives the settings tab with row and switch taps and checks the table, the stored settings, the
 * session's picture flag and the cache folder on disk. The fixture gets its helpers from
 * SettingsScreen, whose Open() has to run before any cell or switch is looked up; a value the
 * screen should start with is stored before that. The cache tests lay out files, folders and links
 * directly with std::filesystem and then go through the question that the clear row asks.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/AppDelegate.h"
#include "app/HomeTexts.h"
#include "app/ScheduleAlarmController.h"
#include "app/SettingsKeys.h"
#include "app/SettingsTexts.h"
#include "app/SharedTexts.h"
#include "platform/core/Console.h"
#include "tests/app/ConsoleLines.h"
#include "tests/app/SettingsTestScreen.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using settingstest::SettingsScreen;

struct SettingViewControllerTest : testing::Test, SettingsScreen {
    // A reference into the SettingsScreen base. Bases are constructed before members, so home
    // exists by the time this is bound.
    platform::UIDriver& driver = home.driver;
};

TEST_F(SettingViewControllerTest, FiveRowsUnderTheSettingsTitleAndAFixedLanguageName) {
    Store(hr::AppLanguageKey, hr::ThirdLanguageCode);
    Open();
    ASSERT_NE(TopAs<hr::SettingViewController>(), nullptr);
    EXPECT_FALSE(Navigation()->NavigationBarHidden());
    EXPECT_EQ(Top()->NavigationItem()->Title(), hr::SettingsTabTitle);
    // The order here gives the row numbers used in the taps of the other tests: 0 remember
    // password, 1 language, 2 reminders, 3 cache pictures, 4 clear cache.
    const char* labels[] = {hr::RememberPasswordLabel, hr::LanguageLabel, hr::RemindersTitle,
                            hr::CachePicturesLabel, hr::ClearCacheLabel};
    for (long row = 0; row < 5; ++row) EXPECT_EQ(Cell(row)->TextLabel()->Text(), labels[row]);
    EXPECT_EQ(Cell(5), nullptr);
    EXPECT_EQ(Detail(1), hr::FirstLanguageName);  // whatever the stored language
    EXPECT_EQ(Cell(2)->Accessory(), platform::UITableViewCellAccessory::DisclosureIndicator);
    EXPECT_TRUE(Switch(3)->On());

    // The language row does nothing.
    driver.TapRow(0, 1);
    // Still one controller on the stack, so the tap pushed nothing.
    EXPECT_EQ(Navigation()->ViewControllers().size(), 1u);
    EXPECT_TRUE(driver.Alerts().empty());

    // Leaving the tab hides the bar again.
    driver.Tap(hr::HomeTabTitle);
    EXPECT_TRUE(Navigation()->NavigationBarHidden());
}

TEST_F(SettingViewControllerTest, RememberPasswordFollowsARowTapLikeASwitchTap) {
    Open();
    ASSERT_FALSE(Switch(0)->On());  // absent: off
    driver.TapRow(0, 0);
    EXPECT_TRUE(Switch(0)->On());
    EXPECT_EQ(Setting(hr::RememberPasswordKey), hr::TrueText);
    driver.Tap(Switch(0));
    EXPECT_FALSE(Switch(0)->On());
    EXPECT_EQ(Setting(hr::RememberPasswordKey), hr::FalseText);
}

TEST(SettingViewControllerStartTest, AStoredRememberPasswordShowsOn) {
    SettingsScreen screen;
    // Stored before Open, because the test is about the state in which the switch first appears;
    // no tap takes part.
    SettingsScreen::Store(hr::RememberPasswordKey, hr::TrueText);
    screen.Open();
    EXPECT_TRUE(screen.Switch(0)->On());
}

TEST_F(SettingViewControllerTest, CacheSwitchSetsTheSessionFlagOnly) {
    Open();
    // The switch starts on, so this row tap turns it off and the two switch taps below turn it on
    // and off again. Both ways of tapping have to reach the same flag.
    driver.TapRow(0, 3);
    EXPECT_FALSE(Switch(3)->On());
    EXPECT_FALSE(home.delegate->CachePictures);
    driver.Tap(Switch(3));
    EXPECT_TRUE(home.delegate->CachePictures);
    driver.Tap(Switch(3));
    EXPECT_FALSE(home.delegate->CachePictures);
    EXPECT_TRUE(hr::AppDelegate().CachePictures);  // a new start begins with true
}

TEST_F(SettingViewControllerTest, EachTapOnRemindersPushesANewReminderScreen) {
    Open();
    driver.TapRow(0, 2);
    // Kept as a shared_ptr until the end: the first screen stays alive, so the second cannot be
    // allocated at its address and the comparison of the two pointers means something.
    const auto first = TopAs<hr::ScheduleAlarmController>();
    ASSERT_NE(first, nullptr);
    driver.GoBack();
    EXPECT_NE(TopAs<hr::SettingViewController>(), nullptr);
    EXPECT_FALSE(Navigation()->NavigationBarHidden());
    driver.TapRow(0, 2);
    const auto second = TopAs<hr::ScheduleAlarmController>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
}

TEST_F(SettingViewControllerTest, ClearCacheAsksThenDeletesTheFilesDirectlyInTheCacheFolder) {
    Open();
    const fs::path cache = home.test.Env().DocumentsFolder() / hr::CacheFolder;
    // Searches for the text within each message, so a banner that carries more than this text is
    // found too.
    const auto hasBanner = [&] {
        for (const auto& message : driver.TransientMessages())
            if (message.find(hr::CacheClearedText) != std::string::npos) return true;
        return false;
    };
    struct Case {
        const char* name;
        // Whether the cache folder exists at all. Without it there is nothing to clear, and no
        // banner is expected.
        bool folder;
        // Whether pictures lie in the folder; set only together with folder, since the streams
        // below create no directories.
        bool files;
    };
    for (const Case c :
         {Case{"files", true, true}, Case{"empty", true, false}, Case{"no folder", false, false}}) {
        // The cases share one path, and the first leaves sub/kept.png behind, which would
        // otherwise still be there in the next two.
        fs::remove_all(cache);
        if (c.folder) fs::create_directories(cache / "sub");
        if (c.files) {
            for (const char* name : {"a.png", "b.png"}) std::ofstream(cache / name) << "x";
            std::ofstream(cache / "sub" / "kept.png") << "x";
        }
        // Cancel leaves everything.
        driver.TapRow(0, 4);
        ASSERT_EQ(driver.Alerts().size(), 1u) << c.name;
        EXPECT_EQ(driver.Alerts()[0].Message, hr::ClearCacheQuestion);
        EXPECT_EQ(driver.Alerts()[0].Buttons,
                  (std::vector<std::string>{hr::CancelButtonText, hr::OkButtonText}));
        driver.ChooseButton(hr::CancelButtonText);
        // Cancel must change nothing, so a.png exists exactly when the case created it.
        EXPECT_EQ(fs::exists(cache / "a.png"), c.files) << c.name;
        EXPECT_FALSE(hasBanner()) << c.name;

        driver.TapRow(0, 4);
        driver.ChooseButton(hr::OkButtonText);
        EXPECT_FALSE(fs::exists(cache / "a.png")) << c.name;
        EXPECT_FALSE(fs::exists(cache / "b.png")) << c.name;
        // One level down, the file outlives the clearing, which takes just the files directly in
        // the folder.
        EXPECT_EQ(fs::exists(cache / "sub" / "kept.png"), c.files) << c.name;
        EXPECT_EQ(hasBanner(), c.folder) << c.name;
        // Without the wait, the next case's check after Cancel would still find this banner.
        home.test.Loop().Advance(std::chrono::seconds(10));  // the banner goes
        driver.Settle();
    }
}

// A cache that kept pictures is not told as cleared: the person sees that it was not.
TEST_F(SettingViewControllerTest, ACacheWhoseFilesCannotGoIsNotToldAsCleared) {
    Open();
    const fs::path cache = home.test.Env().DocumentsFolder() / hr::CacheFolder;
    // Creating a link makes no parent folders, so the documents folder has to exist first.
    fs::create_directories(cache.parent_path());
    // A cache that cannot be reached, whoever runs the test: a link stands there, and setting
    // it aside fails, since a folder holds the name it would take.
    fs::create_directory_symlink("/proc/self/fdinfo", cache);
    // The inner folder makes the blocking one non-empty, so neither renaming the link over it nor
    // a plain remove can free the name.
    fs::create_directories(cache.parent_path() / (std::string(hr::CacheFolder) + ".corrupt") / "kept");
    driver.TapRow(0, 4);
    driver.ChooseButton(hr::OkButtonText);
    const auto messages = driver.TransientMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], hr::CacheNotClearedText);
    const auto screen = driver.DescribeScreen();
    EXPECT_NE(
        screen.find("banner \"" + std::string(hr::CacheNotClearedText) + "\" title \"" + hr::ErrorTitle),
        std::string::npos)
        << screen;
}

// A link planted where the cache belongs is set aside, not emptied: the folder it names keeps
// every file, and the client's own cache, new and empty, is cleared.
TEST_F(SettingViewControllerTest, ALinkWhereTheCacheBelongsIsSetAsideNotEmptied) {
    Open();
    const fs::path cache = home.test.Env().DocumentsFolder() / hr::CacheFolder;
    testsupport::TempFolder outside;
    const fs::path elsewhere = outside.Path();
    std::ofstream(elsewhere / "thesis.txt") << "mine";
    // The link takes the cache's own path, so a clearing that followed it would delete thesis.txt.
    fs::create_directory_symlink(elsewhere, cache);
    std::vector<std::string> lines;
    {
        // The home screen's own calls may write lines of theirs meanwhile, from their threads.
        apptest::ConsoleLines console;
        driver.TapRow(0, 4);
        driver.ChooseButton(hr::OkButtonText);
        // Keeps just the lines about the cache, so that unrelated output cannot upset the exact
        // comparison below.
        for (const auto& line : console.Lines())
            if (line.find("PictureCache") != std::string::npos) lines.push_back(line);
    }
    EXPECT_TRUE(fs::exists(elsewhere / "thesis.txt"));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"unreadable PictureCache (a link) kept as PictureCache.corrupt"}));
    // The link itself was renamed; its target was neither moved nor copied.
    EXPECT_TRUE(fs::is_symlink(cache.parent_path() / "PictureCache.corrupt"));
}

}  // namespace
