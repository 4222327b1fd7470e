/*
 * Drives the service set-up screen and checks what a directory lookup leaves behind: stored
 * settings, session values in App(), the screen on top and the console. The tests shape the
 * directory's answer through SetEntry or a hook on GetServiceInfo, launch the client, submit a
 * code and then read the recorded requests. The office's request log outlasts a Restart, so a test
 * that counts lookups after one has to clear the log or count the earlier requests too.
 */
#include "app/AppDelegate.h"
#include "app/AppTexts.h"
#include "app/SettingsKeys.h"
#include "app/SharedTexts.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UITextField.h"
#include "service/ServiceTexts.h"
#include "tests/app/ClientTest.h"
#include "tests/app/ConsoleLines.h"

namespace apptest {
namespace {

using namespace std::chrono_literals;
using host::SoapReply;
using host::SoapService;

class ServiceSetUpTest : public ClientTest {
  protected:
    std::optional<std::string> Setting(const char* key) {
        return platform::UserDefaults::StandardUserDefaults().StringForKey(key);
    }
    // Holds one code per recorded request, so a repeated lookup shows as a repeated entry and a
    // code refused before any call as an empty vector.
    std::vector<std::string> LookedUpCodes() {
        std::vector<std::string> codes;
        for (const auto& request : office.Requests(SoapService::Directory, "GetServiceInfo"))
            codes.push_back(request.Value("serviceCode"));
        return codes;
    }
    // Needs the set-up screen on top. The callers check the outcome right after the tap, without a
    // wait.
    void Submit(const std::string& code) {
        driver().Type("txtService", code);
        driver().Tap("Submit");
    }
};

TEST_F(ServiceSetUpTest, FirstSetUpStoresTheAddressAndTheTrimmedCodeAndReturnsToSignIn) {
    auto entry = Entry();
    entry.latestVersion = "1.3";
    SetEntry(entry);
    Launch();
    ASSERT_EQ(TopScreenName(), "ServiceSetUpController");
    EXPECT_NE(Screen().find("text field #txtService placeholder \"Enter your service code\""),
              std::string::npos)
        << Screen();
    EXPECT_NE(Screen().find("navigation bar \"Service set-up\""), std::string::npos);

    // Blanks and a tab surround the code, and both the request and the stored setting are expected
    // without them. Trimming just before storing would therefore not be enough.
    Submit("  ACME \t");
    EXPECT_EQ(LookedUpCodes(), (std::vector<std::string>{ServiceCode}));
    EXPECT_EQ(office.Requests(SoapService::Directory, "GetServiceInfo")[0].Value("requestTag"), "IOS");
    EXPECT_EQ(Setting(hr::ServiceCodeKey), ServiceCode);
    EXPECT_EQ(Setting(hr::ServiceAddressKey), office.ServiceAddress());
    EXPECT_EQ(App().LatestVersion.ToString(), "1.3");
    EXPECT_EQ(App().WebBaseAddress, entry.webBaseAddress);
    EXPECT_EQ(App().DownloadAddress, entry.downloadAddress);
    EXPECT_EQ(TopScreenName(), "LoginViewController");
    // The sign-in screen's hidden navigation bar is not printed.
    EXPECT_EQ(Screen().find("navigation bar"), std::string::npos) << Screen();

    // The next start checks the configuration with the code the lookup succeeded with.
    Restart();
    Launch();
    EXPECT_EQ(TopScreenName(), "LoginViewController");
    // Two entries, since the log spans both starts: the first came from Submit, the second from
    // the launch with a stored configuration.
    EXPECT_EQ(LookedUpCodes(), (std::vector<std::string>{ServiceCode, ServiceCode}));
    EXPECT_EQ(App().LatestVersion.ToString(), "1.3");
}

TEST_F(ServiceSetUpTest, FailedLookupsKeepTheScreenAndTheSettings) {
    struct Case {
        const char* what;
        std::string code;
        std::function<void()> arrange;
        const char* toast;
        // The toast's vertical centre depends on the kind of message: 533 for the two texts about
        // the typed code, 294 for the general failure text.
        double centreY;
        // False for the blank code alone, which has to be turned down before a request goes out.
        bool lookup;
    };
    const std::vector<Case> cases = {
        {"an empty code", "  ", [] {}, hr::ServiceCodePlaceholder, 533, false},
        {"a code the directory does not know", "NOPE", [] {}, hr::NoServiceInfoText, 533, true},
        {"an empty list", ServiceCode, [&] { office.Data().SetServiceInfo(ServiceCode, {}); },
         hr::FailureText, 294, true},
        {"a version that is no number", ServiceCode,
         [&] {
             auto entry = Entry();
             entry.latestVersion = "v2";
             SetEntry(entry);
         },
         hr::FailureText, 294, true},
        {"a fault", ServiceCode,
         [&] {
             office.SetHook(SoapService::Directory, "GetServiceInfo",
                            [](const host::SoapRequest&) { return SoapReply::Fault("directory down"); });
         },
         hr::FailureText, 294, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        office.ClearHook(SoapService::Directory, "GetServiceInfo");
        // Without this the size check below would also count the lookups of the earlier cases.
        office.ClearRequests();
        // Puts the plain entry back after the cases that empty the list or change the version. It
        // has to come before arrange(), whose change would otherwise be overwritten.
        SetEntry(Entry());
        c.arrange();
        Launch();
        Submit(c.code);
        auto centre = ToastCenter(c.toast);
        ASSERT_TRUE(centre.has_value()) << Screen();
        EXPECT_EQ(centre->Y, c.centreY);
        EXPECT_EQ(LookedUpCodes().size(), c.lookup ? 1u : 0u);
        EXPECT_EQ(TopScreenName(), "ServiceSetUpController");
        EXPECT_FALSE(Busy());
        EXPECT_FALSE(Setting(hr::ServiceAddressKey).has_value());
        EXPECT_FALSE(Setting(hr::ServiceCodeKey).has_value());
        // In the "v2" case the rest of the entry is valid, yet the web address stays empty as
        // well: an entry is taken over whole or not at all.
        EXPECT_EQ(App().LatestVersion.ToString(), "1.0");
        EXPECT_EQ(App().WebBaseAddress, "");
    }
}

// A lookup that fails or whose reply is refused says why on the console, in one line; the
// toast stays the person's.
TEST_F(ServiceSetUpTest, EveryFailedLookupSaysWhyOnTheConsole) {
    const struct {
        const char* what;
        SoapReply reply;
        // Compared as a prefix, because more text may follow; the JSON case, for one, stops at
        // "parse error".
        const char* said;
    } cases[] = {
        {"an entry without a version", SoapReply::Text("[{}]"),
         "A service reply was refused: the directory entry has no latest version"},
        {"a version in exponent form", SoapReply::Text(R"([{"LatestVersion":"1e5"}])"),
         "A service reply was refused: the directory entry's latest version is not a decimal number"},
        {"a list that is not JSON", SoapReply::Text("[{"),
         "A service reply was refused: the directory reply: the reply is not JSON: parse error"},
        {"a refusal", SoapReply::HttpStatus(503, "busy"),
         "The service call GetServiceInfo failed: the service answered with HTTP status 503"},
        {"a body that is not XML", SoapReply::Raw("busy"),
         "The service call GetServiceInfo failed: The reply is not well-formed XML"},
        {"a fault", SoapReply::Fault("directory down"),
         "The service call GetServiceInfo failed: the service answered with a SOAP fault (HTTP status 500)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        office.SetHook(SoapService::Directory, "GetServiceInfo",
                       [reply = c.reply](const host::SoapRequest&) { return reply; });
        Launch();
        // Opened after Launch and before Submit, so that the count of one line is about the lookup
        // and not about the start.
        ConsoleLines console;
        Submit(ServiceCode);
        EXPECT_TRUE(ToastCenter(hr::FailureText).has_value()) << Screen();
        const auto lines = console.Lines();
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_TRUE(lines[0].starts_with(c.said)) << lines[0];
        // "busy" and "down" occur in the bodies and the fault text of the replies above. Finding
        // either here would mean that the reply's own content had reached the console.
        EXPECT_EQ(lines[0].find("busy"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("down"), std::string::npos) << lines[0];
    }
}

TEST_F(ServiceSetUpTest, ReturnKeyOnlyClosesTheKeyboard) {
    Launch();
    driver().Type("txtService", ServiceCode);
    // Ends the editing without starting a lookup; that takes a tap on Submit.
    driver().PressReturn();
    EXPECT_FALSE(driver().Find<platform::UITextField>("txtService")->IsEditing());
    EXPECT_TRUE(LookedUpCodes().empty());
    EXPECT_EQ(TopScreenName(), "ServiceSetUpController");
}

TEST_F(ServiceSetUpTest, SetUpFromTheSignInScreenShowsTheStoredCodeAndTakesTheNewValues) {
    StoreConfiguration();
    Launch();
    host::ServiceInfo other = Entry();
    // The higher version together with the force flag is what raises the update alert checked at
    // the end.
    other.latestVersion = "3.0";
    other.forceUpdate = "1";
    other.webBaseAddress = office.BaseAddress() + "/other/";
    // Registered under a second code and after Launch, so the start has seen the plain entry and
    // the new values can come from the lookup of OTHER alone.
    SetEntry(other, "OTHER");

    TapSignInToolbarButton(1);
    EXPECT_EQ(driver().Find<platform::UITextField>("txtService")->Text(), ServiceCode);
    Submit("OTHER");
    EXPECT_EQ(TopScreenName(), "LoginViewController");
    EXPECT_EQ(Setting(hr::ServiceCodeKey), "OTHER");
    EXPECT_EQ(App().WebBaseAddress, other.webBaseAddress);
    // Back on the sign-in screen the forced-update test runs on the new values.
    ASSERT_EQ(driver().Alerts().size(), 1u);
    EXPECT_EQ(driver().Alerts()[0].Title, hr::UpdateAlertTitle);
}

}  // namespace
}  // namespace apptest
