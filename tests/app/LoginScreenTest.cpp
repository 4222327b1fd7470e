/*
 * Tests the sign-in screen through the running app, against a back office whose replies each test
 * can set. The usual order is to prepare the directory entry, store the configuration, and then
 * Launch, because the screen checks the directory and the app version when it appears. The results
 * are read from the delegate, from alerts, toasts and opened URLs, and from the requests the
 * office recorded. Tests that go through several cases call Restart before each so that the app
 * starts anew.
 */
#include "app/AppDelegate.h"
#include "app/AppTexts.h"
#include "app/SavedPasswordItem.h"
#include "app/SettingsKeys.h"
#include "app/SharedTexts.h"
#include "platform/core/Locale.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/ClientTest.h"
#include "tests/app/ConsoleLines.h"

namespace apptest {
namespace {

using namespace std::chrono_literals;
using host::SoapReply;
using host::SoapService;

// Expected centre heights on a screen 568 points high: 533 for a toast near the bottom and 294 for
// one in the middle. The tests use them to tell the two kinds apart.
constexpr double BottomToastY = 568 - 45 + 10;
constexpr double CentreToastY = 568 / 2 + 10;

class LoginScreenTest : public ClientTest {
  protected:
    platform::UserDefaults& Settings() { return platform::UserDefaults::StandardUserDefaults(); }
    // The root is a container, and the sign-in screen is its first child even while another screen
    // lies on top.
    std::shared_ptr<platform::UIViewController> LoginScreen() {
        return App().Window->RootViewController()->ChildViewControllers().front();
    }
    std::vector<std::string> OpenedUrls() {
        return platform::UIApplication::SharedApplication()->OpenedUrls();
    }
    // Checks the position as well as the text, because the two kinds of message differ in where
    // they appear. A missing toast ends this helper with the screen's contents printed; the
    // calling test goes on.
    void ExpectToast(const std::string& text, double centreY) {
        auto centre = ToastCenter(text);
        ASSERT_TRUE(centre.has_value()) << "no toast \"" << text << "\" on\n" << Screen();
        EXPECT_EQ(centre->X, 160);
        EXPECT_EQ(centre->Y, centreY);
    }
};

// No configuration is stored, so Launch leads to the set-up screen. Neither service has been asked
// anything by then.
TEST_F(LoginScreenTest, FirstStartWithoutServiceAddressOpensTheSetUpScreenBeforeSignInIsSeen) {
    Launch();
    EXPECT_EQ(TopScreenName(), "ServiceSetUpController");
    // Searching backwards from position 0 can match only at the start, so this is a test for how
    // the text begins.
    EXPECT_EQ(Screen().rfind("screen \"Service set-up\" [ServiceSetUpController]\n", 0), 0u) << Screen();
    EXPECT_TRUE(office.Requests(SoapService::Directory, "GetServiceInfo").empty());
    EXPECT_TRUE(office.Requests(SoapService::HrService, "GetAppVersion").empty());
}

// One lookup at launch carries the service code and the platform name, in that order, and its
// reply fills four values of the session.
TEST_F(LoginScreenTest, ConfigurationCheckCopiesTheDirectoryValuesIntoTheSession) {
    auto entry = Entry();
    entry.forceUpdate = "0";
    entry.latestVersion = "1.2";
    SetEntry(entry);
    StoreConfiguration();
    Launch();
    EXPECT_EQ(TopScreenName(), "LoginViewController");
    EXPECT_EQ(App().LatestVersion.ToString(), "1.2");
    EXPECT_EQ(App().ForceUpdate, "0");
    EXPECT_EQ(App().DownloadAddress, entry.downloadAddress);
    EXPECT_EQ(App().WebBaseAddress, entry.webBaseAddress);
    auto lookups = office.Requests(SoapService::Directory, "GetServiceInfo");
    ASSERT_EQ(lookups.size(), 1u);
    ASSERT_EQ(lookups[0].parameters.size(), 2u);
    EXPECT_EQ(lookups[0].parameters[0].value, ServiceCode);
    EXPECT_EQ(lookups[0].parameters[1].value, "IOS");
    // The busy indicator must be gone once the reply has been handled, or the screen could not be
    // used.
    EXPECT_FALSE(Busy());
}

// The alert needs both a newer version and the flag "1". The button just compares for difference,
// so 0.9 against 1.0 gives no alert but still opens the download, while 1.00 is the same number as
// 1.0 and gives the toast.
TEST_F(LoginScreenTest, ForcedUpdateRuleDecidesTheAlertAndTheCheckUpdateButton) {
    // The bundle's build version is 1.0.
    struct Case {
        const char* latest;
        const char* flag;
        bool alert;
        bool checkOpensDownload;
    };
    for (const auto& c : {Case{"2.0", "1", true, true}, Case{"2.0", "0", false, true},
                          Case{"1.00", "1", false, false}, Case{"0.9", "1", false, true}}) {
        SCOPED_TRACE(std::string(c.latest) + " flag " + c.flag);
        Restart();
        auto entry = Entry();
        entry.latestVersion = c.latest;
        entry.forceUpdate = c.flag;
        SetEntry(entry);
        StoreConfiguration();
        Launch();
        auto alerts = driver().Alerts();
        if (c.alert) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].Title, hr::UpdateAlertTitle);
            EXPECT_EQ(alerts[0].Message, hr::UpdateAlertMessage);
            EXPECT_EQ(alerts[0].Buttons, (std::vector<std::string>{hr::UpdateButtonText}));
            // The alert has this one button, and choosing it opens the download address.
            driver().ChooseButton(hr::UpdateButtonText);
            EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{entry.downloadAddress}));
        } else {
            EXPECT_TRUE(alerts.empty());
        }
        // Counted after the alert has been answered, as that may already have opened the address
        // once. The button's own effect is then the difference.
        const auto opened = OpenedUrls().size();
        // Button 0 of the toolbar checks for an update; button 1 opens the service set-up.
        TapSignInToolbarButton(0);
        if (c.checkOpensDownload) {
            ASSERT_EQ(OpenedUrls().size(), opened + 1);
            EXPECT_EQ(OpenedUrls().back(), entry.downloadAddress);
        } else {
            EXPECT_EQ(OpenedUrls().size(), opened);
            ExpectToast(hr::LatestVersionText, BottomToastY);
        }
    }
}

// A directory reply is outside text: an address holding escape sequences reaches the console
// escaped, never as a sequence the terminal would act on.
TEST_F(LoginScreenTest, ADownloadAddressWithEscapeSequencesIsWrittenEscaped) {
    auto entry = Entry();
    // A differing version makes the button try the address, and the flag "0" keeps the alert from
    // coming up first.
    entry.latestVersion = "2.0";
    entry.forceUpdate = "0";
    entry.downloadAddress = "\x1b[2J\x1b]0;owned\x07";
    SetEntry(entry);
    StoreConfiguration();
    Launch();
    // Created just before the tap, so that it is in place when the refusal is written.
    ConsoleLines console;
    TapSignInToolbarButton(0);
    // The refused address is not recorded as opened.
    EXPECT_TRUE(OpenedUrls().empty());
    EXPECT_TRUE(console.Contains("OpenUrl refused an invalid URL: \\x1b[2J\\x1b]0;owned\\x07"));
    // Looks at all the captured lines and not just the expected one, so a raw escape character
    // anywhere in the output fails the test.
    for (const auto& line : console.Lines()) EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
}

// Answering the alert does not settle the matter: it is shown again whenever the sign-in screen
// returns, as after a visit to the set-up screen.
TEST_F(LoginScreenTest, UpdateAlertComesBackOnEveryAppearance) {
    auto entry = Entry();
    entry.latestVersion = "2.0";
    entry.forceUpdate = "1";
    SetEntry(entry);
    StoreConfiguration();
    Launch();
    ASSERT_EQ(driver().Alerts().size(), 1u);
    driver().ChooseButton(0);
    TapSignInToolbarButton(1);
    EXPECT_EQ(TopScreenName(), "ServiceSetUpController");
    // The alert belongs to the sign-in screen, so none is up while the set-up screen is on top.
    EXPECT_TRUE(driver().Alerts().empty());
    driver().GoBack();
    EXPECT_EQ(driver().Alerts().size(), 1u);
}

// On a device that writes decimals with a comma, "1.5" must still be read as one and a half. Its
// alert shows that the comparison with 1.0 used that value.
TEST_F(LoginScreenTest, VersionsAreReadInTheInvariantFormatWhateverTheDeviceUses) {
    platform::Locale::SetCurrent(platform::Locale::CommaDecimal());
    auto entry = Entry();
    entry.latestVersion = "1.5";
    entry.forceUpdate = "1";
    SetEntry(entry);
    StoreConfiguration();
    Launch();
    EXPECT_EQ(App().LatestVersion.ToString(), "1.5");
    EXPECT_EQ(driver().Alerts().size(), 1u);

    // The device's own form is not machine data.
    Restart();
    // Set again after the restart, so that the second launch runs under the comma format too.
    platform::Locale::SetCurrent(platform::Locale::CommaDecimal());
    entry.latestVersion = "1,5";
    SetEntry(entry);
    // The configuration is not stored again; the one from the first launch outlives the restart,
    // and so the directory is still asked.
    Launch();
    // "1,5" fails to parse, so the version stays at 1.0, which equals the app's own and raises no
    // alert.
    EXPECT_EQ(App().LatestVersion.ToString(), "1.0");
    EXPECT_TRUE(driver().Alerts().empty());
    ExpectToast(hr::FailureText, CentreToastY);
}

// Whatever goes wrong, the user stays on the sign-in screen, not busy and with the starting values
// in the session. An unknown code has its own message near the bottom, while the other failures
// share one in the middle.
TEST_F(LoginScreenTest, FailedConfigurationCheckLeavesTheScreenUsableWithTheValuesItHad) {
    struct Case {
        const char* what;
        // A function, because the cases break different things: the directory's data, its reply or
        // the entry's version.
        std::function<void()> arrange;
        const char* toast;
        double centreY;
    };
    const std::vector<Case> cases = {
        {"a code the directory does not know", [&] { office.Data().RemoveServiceInfo(ServiceCode); },
         hr::NoServiceInfoText, BottomToastY},
        {"an empty list", [&] { office.Data().SetServiceInfo(ServiceCode, {}); }, hr::FailureText,
         CentreToastY},
        {"a reply that is not JSON",
         [&] {
             office.SetHook(SoapService::Directory, "GetServiceInfo",
                            [](const host::SoapRequest&) { return SoapReply::Text("<html>busy</html>"); });
         },
         hr::FailureText, CentreToastY},
        {"a failed call",
         [&] {
             office.SetHook(SoapService::Directory, "GetServiceInfo",
                            [](const host::SoapRequest&) { return SoapReply::HttpStatus(503); });
         },
         hr::FailureText, CentreToastY},
        {"a version that is no number",
         [&] {
             auto entry = Entry();
             entry.latestVersion = "latest";
             SetEntry(entry);
         },
         hr::FailureText, CentreToastY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // The office keeps its hooks and data across Restart, so both are put back before the next
        // case arranges its own failure. Otherwise an earlier hook would go on answering.
        office.ClearHook(SoapService::Directory, "GetServiceInfo");
        SetEntry(Entry());
        c.arrange();
        StoreConfiguration();
        Launch();
        ExpectToast(c.toast, c.centreY);
        EXPECT_EQ(TopScreenName(), "LoginViewController");
        EXPECT_FALSE(Busy());
        EXPECT_EQ(App().LatestVersion.ToString(), "1.0");
        // Holds for the bad version as well: the rest of that entry is whole, yet its web address
        // does not reach the session.
        EXPECT_EQ(App().WebBaseAddress, "");
        EXPECT_TRUE(driver().Alerts().empty());
    }
}

// The password is shown only when remembering is stored as "true". A blank name or password counts
// as empty, but spaces around real text are kept, as " alice " shows.
TEST_F(LoginScreenTest, DefaultsAreWrittenAndSavedCredentialsRestored) {
    struct Case {
        std::optional<std::string> userName;
        std::optional<std::string> remember;
        std::string password;
        std::string shownUserName;
        std::string shownPassword;
    };
    // In the first case nothing is stored but the password. The launch then writes an empty name
    // and the false text, and the saved password stays hidden.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "s3cret", "", ""},
        {"   ", "true", "s3cret", "", "s3cret"},
        {"alice", "true", "   ", "alice", ""},
        {"alice", "false", "s3cret", "alice", ""},
        {" alice ", "true", "s3cret", " alice ", "s3cret"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userName.value_or("(absent)") + " / " + c.remember.value_or("(absent)"));
        Restart();
        StoreConfiguration();
        // An absent value is left unwritten, which is not the same as storing an empty one: the
        // test has to see the defaults being added.
        if (c.userName) Settings().SetString(*c.userName, hr::SavedUserNameKey);
        if (c.remember) Settings().SetString(*c.remember, hr::RememberPasswordKey);
        Settings().Synchronize();
        // Written in each case, even where it must not be shown, so an empty field proves the rule
        // and not a missing password.
        hr::SavedPasswordItem::Write(c.password);
        Launch();
        EXPECT_EQ(driver().Find<platform::UITextField>("txtUserName")->Text(), c.shownUserName);
        EXPECT_EQ(driver().Find<platform::UITextField>("txtPassword")->Text(), c.shownPassword);
        const auto storedName = Settings().StringForKey(hr::SavedUserNameKey);
        // A blank name is replaced by empty text in the defaults too; any other name stays exactly
        // as it was stored.
        EXPECT_EQ(storedName, c.userName && !c.shownUserName.empty() ? *c.userName : std::string());
        EXPECT_EQ(Settings().StringForKey(hr::RememberPasswordKey), c.remember.value_or(hr::FalseText));
    }
}

// Each field has its own shift, 60 points for the password and 15 for the user name. The view's
// frame takes the final value at once, while the presentation frame gets there over 300
// milliseconds.
TEST_F(LoginScreenTest, EditingAFieldLiftsTheScreenByItsOwnShift) {
    StoreConfiguration();
    Launch();
    auto view = LoginScreen()->View();
    ASSERT_EQ(view->Frame().Y(), 0);

    driver().BeginEditing("txtPassword");
    EXPECT_EQ(view->Frame().Y(), -60);
    Advance(150ms);
    // Halfway through the time the view is halfway up: 150 of 300 milliseconds gives 30 of 60
    // points.
    EXPECT_DOUBLE_EQ(view->PresentationFrame().Y(), -30);
    Advance(150ms);
    EXPECT_EQ(view->PresentationFrame().Y(), -60);

    // Moving to the other field ends one shift and begins the other.
    driver().BeginEditing("txtUserName");
    // The shifts do not add up. The first is taken back before the second is applied, so the
    // result is -15 and not -75.
    EXPECT_EQ(view->Frame().Y(), -15);
    Advance(300ms);
    driver().EndEditing();
    EXPECT_EQ(view->Frame().Y(), 0);
    Advance(300ms);
    EXPECT_EQ(view->PresentationFrame().Y(), 0);
}

// Two ways to end editing, one on each field; after both, the screen is back at its unshifted
// height.
TEST_F(LoginScreenTest, ReturnKeyAndBackgroundCloseTheKeyboard) {
    StoreConfiguration();
    Launch();
    driver().Type("txtUserName", "alice");
    driver().PressReturn();
    EXPECT_FALSE(driver().Find<platform::UITextField>("txtUserName")->IsEditing());
    driver().Type("txtPassword", "pw");
    // The first subview lies behind the others, so this tap lands on the background and not on a
    // control.
    driver().Tap(LoginScreen()->View()->Subviews().front());
    EXPECT_FALSE(driver().Find<platform::UITextField>("txtPassword")->IsEditing());
    EXPECT_EQ(LoginScreen()->View()->Frame().Y(), 0);
}

// An empty user name gives a toast and goes no further; otherwise the name is handed to the reset
// screen through the delegate.
TEST_F(LoginScreenTest, ForgotPasswordTakesTheTrimmedUserNameToTheResetScreen) {
    StoreConfiguration();
    Launch();
    driver().Tap("Forgot password?");
    ExpectToast(hr::EmptyUserNameText, BottomToastY);
    EXPECT_EQ(TopScreenName(), "LoginViewController");

    // Trimming has to remove the wide ideographic space (U+3000) as well as ordinary ones, at both
    // ends.
    driver().Type("txtUserName", " \u3000bob  ");
    driver().Tap("Forgot password?");
    EXPECT_EQ(App().ResetUserName, "bob");
    EXPECT_EQ(TopScreenName(), "ForgetPasswordViewController");
}

// The version is asked for each time the screen appears, so opening the set-up screen and going
// back makes a new request. The reply arrives later, and so the test waits for its effect before
// checking.
TEST_F(LoginScreenTest, EveryAppearanceAsksForTheAppVersionWithANewClient) {
    office.Data().SetAppVersionReply(R"({"Version":"1.0","Description":"first"})");
    StoreConfiguration();
    Launch();
    WaitFor([&] { return App().AppVersionInfo.has_value(); }, "the version reply");
    EXPECT_EQ(App().AppVersionInfo->Description, "first");
    EXPECT_EQ(office.Requests(SoapService::HrService, "GetAppVersion").size(), 1u);

    office.Data().SetAppVersionReply(R"({"Version":"1.1","Description":"second"})");
    TapSignInToolbarButton(1);
    driver().GoBack();
    // Reads through the optional directly, which is allowed because the first wait has already
    // seen it filled.
    WaitFor([&] { return App().AppVersionInfo->Description == std::optional<std::string>("second"); },
            "the second version reply");
    EXPECT_EQ(office.Requests(SoapService::HrService, "GetAppVersion").size(), 2u);

    // A failed version call changes nothing and ends nothing.
    office.SetHook(SoapService::HrService, "GetAppVersion",
                   [](const host::SoapRequest&) { return SoapReply::Fault("unavailable"); });
    TapSignInToolbarButton(1);
    driver().GoBack();
    // A failed call leaves no new value to wait for, so the test waits for the office to have
    // received the third request.
    WaitFor([&] { return office.Requests(SoapService::HrService, "GetAppVersion").size() == 3u; },
            "the third call");
    // The description from the second reply is still there, so a failure does not clear the last
    // good answer.
    EXPECT_EQ(App().AppVersionInfo->Description, "second");
    EXPECT_EQ(TopScreenName(), "LoginViewController");
}

TEST_F(LoginScreenTest, VersionLabelAndToolbarAreAddedOnceAtTheBottom) {
    StoreConfiguration();
    Launch();
    // Leaves the screen and returns, so that it appears a second time; the label and toolbar must
    // not be added again.
    TapSignInToolbarButton(1);
    driver().GoBack();
    const auto screen = Screen();
    // The label and the toolbar with its two buttons must follow one another in the screen's text,
    // check-update button first.
    EXPECT_NE(screen.find("  label \"Version 1.0\"\n  toolbar\n    bar button image \"CheckUpdate.png\"\n"
                          "    bar button image \"ServerSetUp.png\"\n"),
              std::string::npos)
        << screen;
    // The first and the last place found are the same, so the text occurs exactly once.
    EXPECT_EQ(screen.find("Version 1.0"), screen.rfind("Version 1.0"));
    auto label = driver().Get("Version 1.0");
    EXPECT_EQ(label->Frame(), platform::CGRect(10, 533, 150, 40));
}

}  // namespace
}  // namespace apptest
