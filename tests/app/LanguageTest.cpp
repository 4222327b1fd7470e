/*
 * Tests how the app picks, stores and changes its language. InternationalControl keeps a language
 * code in the user defaults and loads the matching text folder, from which GetString then reads.
 * The first tests drive it directly with different preferred languages. The ChangeLanguageTest
 * fixture puts the selection screen in a window and checks that a choice takes effect when it is
 * saved and not when it is tapped.
 */
#include <gtest/gtest.h>

#include "app/ChangeLanguageController.h"
#include "app/InternationalControl.h"
#include "app/SettingsKeys.h"
#include "app/SettingsTexts.h"
#include "app/SharedTexts.h"
#include "platform/core/NSNotificationCenter.h"
#include "platform/core/PreferredLanguages.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {

using hr::InternationalControl;

// Reads the defaults directly, so the tests see what was really stored and not what
// InternationalControl has in memory. Empty means that nothing is stored.
std::optional<std::string> Stored() {
    return platform::UserDefaults::StandardUserDefaults().StringForKey(hr::AppLanguageKey);
}

// Exact case matters for some tags: zh-HK gives the third language but zh-hk falls back to the
// first, whereas zh-TW is matched after lower-casing. A tag that matches nothing, such as fr-FR,
// also gives the first language.
TEST(InternationalControlTest, DefaultComesFromTheFirstPreferredLanguage) {
    testsupport::TestEnvironment test;
    struct Case {
        const char* preferred;
        const char* code;
        const char* settings;  // the folder's text for "Settings"
    };
    const Case cases[] = {
        {"en-GB", hr::SecondLanguageCode, "Settings"},
        {"zh-Hans-CN", hr::FirstLanguageCode, "设置"},
        {"zh-TW", hr::ThirdLanguageCode, "設定"},  // lower-cased match
        {"zh-HK", hr::ThirdLanguageCode, "設定"},  // exact match
        {"zh-hk", hr::FirstLanguageCode, "设置"},  // that one only in its own case
        {"zh-Hant-MO", hr::ThirdLanguageCode, "設定"},
        {"fr-FR", hr::FirstLanguageCode, "设置"},  // none of them
    };
    for (const auto& c : cases) {
        // A stored language wins over the preferred ones, so without this each case after the
        // first would repeat the first one's result.
        platform::UserDefaults::StandardUserDefaults().RemoveObject(hr::AppLanguageKey);
        // The second entry is the same each time and must not affect the result: fr-FR followed by
        // en still gives the first language.
        test.Env().Service<platform::PreferredLanguages>().Set({c.preferred, "en"});
        InternationalControl::InitUserLanguage();
        EXPECT_EQ(Stored(), c.code) << c.preferred;
        ASSERT_NE(InternationalControl::LanguageBundle(), nullptr) << c.preferred;
        EXPECT_EQ(InternationalControl::GetString("Settings"), c.settings) << c.preferred;
    }
    // The last case stored the first language, which is what must be found after the restart. The
    // loaded folder lives in memory and is gone until it is loaded again.
    test.Restart();
    EXPECT_EQ(Stored(), hr::FirstLanguageCode);                  // kept across starts
    EXPECT_EQ(InternationalControl::LanguageBundle(), nullptr);  // until loaded again
}

// Two rules: a stored choice is not replaced by the device's preference, and a code without a
// folder is still stored.
TEST(InternationalControlTest, AStoredLanguageIsKeptAndAMissingFolderLoadsNothing) {
    testsupport::TestEnvironment test;
    platform::UserDefaults::StandardUserDefaults().SetString(hr::ThirdLanguageCode, hr::AppLanguageKey);
    test.Env().Service<platform::PreferredLanguages>().Set({"en"});
    InternationalControl::InitUserLanguage();
    EXPECT_EQ(Stored(), hr::ThirdLanguageCode);
    EXPECT_EQ(InternationalControl::GetString("Settings"), "設定");

    InternationalControl::SetUserLanguage("xx");
    EXPECT_EQ(Stored(), "xx");
    EXPECT_EQ(InternationalControl::LanguageBundle(), nullptr);
    // With no folder loaded, GetString gives back the key itself.
    EXPECT_EQ(InternationalControl::GetString("Settings"), "Settings");
}

// The environment is declared first so that it exists before the driver and the controllers are
// made, and is destroyed after them.
struct ChangeLanguageTest : testing::Test {
    testsupport::TestEnvironment test;
    platform::UIDriver driver{test.Env()};
    std::shared_ptr<platform::UINavigationController> navigation =
        std::make_shared<platform::UINavigationController>();
    std::shared_ptr<hr::ChangeLanguageController> screen;
    std::shared_ptr<platform::UIWindow> window = std::make_shared<platform::UIWindow>();
    std::vector<std::string> posted;

    // Call it after preparing the defaults, since the screen reads the stored language when it
    // loads. The plain controller underneath gives the language screen something to go back to,
    // and the observer notes each announced change in posted.
    void Show() {
        platform::NSNotificationCenter::DefaultCenter().AddObserver(
            hr::LanguageChanged, [this](const std::string& name, const auto&) { posted.push_back(name); });
        navigation->PushViewController(std::make_shared<platform::UIViewController>(), false);
        screen = std::make_shared<hr::ChangeLanguageController>();
        navigation->PushViewController(screen, false);
        window->SetRootViewController(navigation);
        window->MakeKeyAndVisible();
        driver.Settle();
    }
    // Rows follow the order of the languages: 0 first, 1 second, 2 third.
    bool Checked(long row) {
        return screen->TableView()->CellAt(platform::NSIndexPath::FromRowSection(row, 0))->Accessory() ==
               platform::UITableViewCellAccessory::Checkmark;
    }
};

TEST_F(ChangeLanguageTest, TheStoredLanguageCarriesTheCheckmark) {
    platform::UserDefaults::StandardUserDefaults().SetString(hr::SecondLanguageCode, hr::AppLanguageKey);
    Show();
    EXPECT_EQ(screen->NavigationItem()->Title(), hr::LanguageLabel);
    EXPECT_FALSE(navigation->NavigationBarHidden());
    EXPECT_FALSE(Checked(0));
    EXPECT_TRUE(Checked(1));
    EXPECT_FALSE(Checked(2));
}

// With nothing stored no row is checked, and a tap moves just the checkmark. Going back drops that
// choice; the OK button is what stores the code, loads the folder and posts the change.
TEST_F(ChangeLanguageTest, TapAndSaveStoresAndAnnouncesTapAndBackStoresNothing) {
    Show();
    for (long row = 0; row < 3; ++row) EXPECT_FALSE(Checked(row));
    driver.Tap(hr::ThirdLanguageName);
    EXPECT_TRUE(Checked(2));
    driver.GoBack();
    EXPECT_FALSE(Stored().has_value());
    EXPECT_TRUE(posted.empty());

    // The first screen was popped by going back, so a new one is pushed for the second visit.
    navigation->PushViewController(screen = std::make_shared<hr::ChangeLanguageController>(), false);
    driver.Settle();
    driver.Tap(hr::FirstLanguageName);
    driver.Tap(hr::ThirdLanguageName);
    // The second tap took the mark away from row 0, so one language at most is chosen.
    EXPECT_FALSE(Checked(0));
    driver.Tap(hr::OkButtonText);
    EXPECT_EQ(Stored(), hr::ThirdLanguageCode);
    // One announcement in all: neither the taps nor the earlier visit posted any.
    EXPECT_EQ(posted, std::vector<std::string>{hr::LanguageChanged});
    // Saving also closes the screen, leaving the plain controller alone on the stack.
    EXPECT_EQ(navigation->ViewControllers().size(), 1u);
    EXPECT_NE(InternationalControl::LanguageBundle(), nullptr);
}

}  // namespace
