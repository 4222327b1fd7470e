/*
 * Signs in through the screen and checks both ends: the requests the back office received, and the
 * banners, alerts, settings, session values and console lines on the client. A test prepares users
 * or hooks in the office, calls StartSignedOut, then SignIn and WaitForOutcome, because the reply
 * comes later than the tap. A successful login is followed by GetShiftSchedule, whose reply fills
 * App().Shifts, so tests of success wait for that as well. An account that needs device binding
 * gets an alert instead, and has to sign in again after confirming it.
 */
#include "app/AppDelegate.h"
#include "app/AppTexts.h"
#include "app/LoginViewController.h"
#include "app/SavedPasswordItem.h"
#include "app/SettingsKeys.h"
#include "app/SharedTexts.h"
#include "device/DeviceModelInfo.h"
#include "platform/net/NetworkConditions.h"
#include "platform/net/NetworkReachability.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "service/HrServiceClient.h"
#include "tests/app/ClientTest.h"
#include "tests/app/ConsoleLines.h"
#include "tests/support/SoapReplies.h"

namespace apptest {
namespace {

using namespace std::chrono_literals;
using host::LoginOutcome;
using host::SoapReply;
using host::SoapService;

// Builds the form in which Banners() reports a banner, so that expected and shown ones compare as
// plain strings; a refusal, for example, reads title, " | ", the server's text, " | error".
std::string Banner(const std::string& title, const std::string& text, const std::string& kind) {
    return title + " | " + text + " | " + kind;
}

class SignInTest : public ClientTest {
  protected:
    // Stores a finished service set-up first, since a start without one ends on the set-up screen.
    // Whatever the start has to find, such as a directory entry or alarm settings, must be in
    // place before this call. The ASSERT leaves just this helper; the calling test runs on after a
    // failure.
    void StartSignedOut() {
        StoreConfiguration();
        Launch();
        ASSERT_EQ(TopScreenName(), "LoginViewController");
    }
    // Typing replaces what the fields held, so this can be called repeatedly on one screen. A
    // later tap on btnLogin alone sends the same credentials again.
    void SignIn(const std::string& userName, const std::string& password) {
        driver().Type("txtUserName", userName);
        driver().Type("txtPassword", password);
        driver().Tap("btnLogin");
    }
    // Waits until the request's outcome stands: an alert, a banner or another screen.
    void WaitForOutcome() {
        // Watches the busy state and not the replies, so it also returns when nothing was sent.
        // Tests that need the shift list wait for it separately.
        WaitFor([&] { return !Busy(); }, "the sign-in outcome");
        Advance(600ms);  // the busy overlay's fade
    }
    std::vector<host::SoapRequest> Requests(const char* operation) {
        return office.Requests(SoapService::HrService, operation);
    }
    // The sign-in screen is the first child of the root controller and stays there when the home
    // tabs are pushed over it. Null if that child is of another type.
    std::shared_ptr<hr::LoginViewController> LoginScreen() {
        return std::dynamic_pointer_cast<hr::LoginViewController>(
            App().Window->RootViewController()->ChildViewControllers().front());
    }
    std::optional<std::string> Setting(const char* key) {
        return platform::UserDefaults::StandardUserDefaults().StringForKey(key);
    }
    // The setting is kept as a text, hr::TrueText or hr::FalseText, and not as a boolean.
    void SetRemember(bool remember) {
        platform::UserDefaults::StandardUserDefaults().SetString(remember ? hr::TrueText : hr::FalseText,
                                                                 hr::RememberPasswordKey);
        platform::UserDefaults::StandardUserDefaults().Synchronize();
    }
};

TEST_F(SignInTest, ForcedUpdateStopsTheLoginButton) {
    office.Data().AddUser(User("alice", "alice123"));
    auto entry = Entry();
    // The entry has to be changed before the start, which is when the version is compared and the
    // alert raised.
    entry.latestVersion = "2.0";
    entry.forceUpdate = "1";
    SetEntry(entry);
    StartSignedOut();
    // Answering the alert closes it but does not lift the block: the login tried next still ends
    // in a toast, with no request.
    driver().ChooseButton(hr::UpdateButtonText);
    SignIn("alice", "alice123");
    EXPECT_TRUE(ShowsMessage(hr::ForceUpdateToastText));
    EXPECT_TRUE(Requests("Login").empty());
    EXPECT_FALSE(Busy());
}

TEST_F(SignInTest, BlankFieldsAreAToastAndSendNothing) {
    StartSignedOut();
    struct Case {
        const char* userName;
        const char* password;
    };
    // Covers an empty text and one of nothing but whitespace, for each of the two fields in turn.
    for (const auto& c : {Case{"", "pw"}, Case{"   ", "pw"}, Case{"alice", ""}, Case{"alice", " \t "}}) {
        SCOPED_TRACE(std::string("\"") + c.userName + "\" / \"" + c.password + "\"");
        SignIn(c.userName, c.password);
        auto centre = ToastCenter(hr::EmptyCredentialsText);
        ASSERT_TRUE(centre.has_value()) << Screen();
        EXPECT_EQ(centre->Y, 533);
        EXPECT_FALSE(Busy());
        // Lets the toast run out. The next case expects the same text, and a toast left over from
        // this one could satisfy its check.
        Advance(5500ms);
    }
    EXPECT_TRUE(Requests("Login").empty());
}

TEST_F(SignInTest, NoNetworkIsABannerAndSendsNothing) {
    // The account is valid, so a login that did go out would succeed and the test would notice.
    office.Data().AddUser(User("alice", "alice123"));
    StartSignedOut();
    // No flags, and a connection flagged as direct, both count as no network.
    for (std::uint32_t flags : {0u, static_cast<std::uint32_t>(platform::Reachable | platform::IsDirect)}) {
        SCOPED_TRACE(flags);
        test.Env().Service<platform::NetworkConditions>().SetForcedFlags(flags);
        SignIn("alice", "alice123");
        EXPECT_EQ(Banners(),
                  (std::vector<std::string>{Banner(hr::ErrorTitle, hr::NetworkErrorText, "error")}));
        Advance(600ms);
        EXPECT_FALSE(Busy());
        EXPECT_EQ(TopScreenName(), "LoginViewController");
    }
    // Checked after the loop, so it covers both sets of flags.
    EXPECT_TRUE(Requests("Login").empty());
}

TEST_F(SignInTest, LoginSendsItsSevenTextsAsTyped) {
    // The account is registered with the blanks as part of its name and password. Unlike the
    // service code, credentials are not trimmed, and a trimmed login would not match this account.
    office.Data().AddUser(User(" alice ", "pass word "));
    StartSignedOut();
    SignIn(" alice ", "pass word ");
    WaitForOutcome();
    auto logins = Requests("Login");
    ASSERT_EQ(logins.size(), 1u);
    std::vector<std::string> sent;
    // Gathers the values in the order they were sent, so the comparison below fixes the order of
    // the parameters and not just their content.
    for (const auto& parameter : logins[0].parameters) sent.push_back(parameter.value);
    const auto model = hr::DeviceModelInfo().GetModelName(hr::DeviceModelInfo::GetHardwareId());
    // The device identifier is expected twice, as two of the seven parameters carry the same
    // value.
    EXPECT_EQ(sent, (std::vector<std::string>{" alice ", "pass word ", App().DeviceIdentifier,
                                              App().DeviceIdentifier, model, "8.4", "iOS/1.0"}));
    EXPECT_EQ(App().DeviceIdentifier.size(), 36u);
    EXPECT_EQ(Setting(hr::SavedUserNameKey), " alice ");
}

TEST_F(SignInTest, FailedOrUnreadableRepliesAreErrorBanners) {
    office.Data().AddUser(User("alice", "alice123"));
    struct Case {
        const char* what;
        SoapReply reply;
        // The text tells two kinds of failure apart: LoginErrorText when the call itself failed (a
        // fault, an HTTP error), FailureText when a reply arrived but is not a usable record.
        const char* text;
    };
    const std::vector<Case> cases = {
        {"a fault", SoapReply::Fault("database offline"), hr::LoginErrorText},
        {"an HTTP error", SoapReply::HttpStatus(502, "bad gateway"), hr::LoginErrorText},
        {"a reply that is not JSON", SoapReply::Text("Welcome!"), hr::FailureText},
        {"a nil reply", SoapReply::Nil(), hr::FailureText},
        {"a null record", SoapReply::Text("null"), hr::FailureText},
        {"a list instead of a record", SoapReply::Text("[{\"Success\":true}]"), hr::FailureText},
    };
    // One start serves all the cases, so each later one also shows that the screen can be used
    // again after a failure.
    StartSignedOut();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        office.SetHook(SoapService::HrService, "Login",
                       [reply = c.reply](const host::SoapRequest&) { return reply; });
        SignIn("alice", "alice123");
        WaitForOutcome();
        EXPECT_EQ(Banners(), (std::vector<std::string>{Banner(hr::ErrorTitle, c.text, "error")}));
        EXPECT_EQ(TopScreenName(), "LoginViewController");
        EXPECT_FALSE(App().CurrentUser.has_value());
    }
}

TEST_F(SignInTest, RefusalShowsTheServersStatusText) {
    auto dave = User("dave", "dave123");
    dave.outcome = LoginOutcome::Refused;
    dave.status = "This account is locked.";
    office.Data().AddUser(dave);
    StartSignedOut();
    SignIn("dave", "dave123");
    WaitForOutcome();
    EXPECT_EQ(Banners(),
              (std::vector<std::string>{Banner(hr::LoginFailedTitle, "This account is locked.", "error")}));

    // Even an empty status is the banner's text; a reply without the success member fails.
    office.SetHook(SoapService::HrService, "Login",
                   [](const host::SoapRequest&) { return SoapReply::Text(R"({"UserKey":"K1"})"); });
    driver().Tap("btnLogin");
    WaitForOutcome();
    EXPECT_EQ(Banners(), (std::vector<std::string>{Banner(hr::LoginFailedTitle, "", "error")}));
    EXPECT_FALSE(App().CurrentUser.has_value());
    // The shift list is asked for after a successful login, and neither reply was one.
    EXPECT_TRUE(Requests("GetShiftSchedule").empty());
}

// One broken character (a UTF-16 back office cuts a name inside an emoji, or sends a byte that
// is not UTF-8) reads as U+FFFD: the rest of the reply stands, and nobody is locked out.
TEST_F(SignInTest, ABrokenCharacterReadsAsAReplacementAndTheReplyStands) {
    // U+FFFD written as its three UTF-8 bytes.
    const std::string replacement = "\xEF\xBF\xBD";
    office.Data().AddUser(User("alice", "alice123"));
    platform::UserDefaults::StandardUserDefaults().SetString(hr::TrueText, hr::AlarmEnabledKey);
    platform::UserDefaults::StandardUserDefaults().SetString("0|1", hr::AlarmKindsKey);
    StartSignedOut();

    // A refusal's text is the back office's, with the replacement where the character broke.
    office.SetHook(SoapService::HrService, "Login", [](const host::SoapRequest&) {
        // Two kinds of damage in one text: an escaped high surrogate without its partner, and a
        // raw byte 0xFF that no UTF-8 text can contain. Each becomes one replacement character,
        // and the words around them stay.
        return SoapReply::Text("{\"Success\":false,\"Status\":\"Locked \\ud83d until \xff Monday\"}");
    });
    SignIn("alice", "alice123");
    WaitForOutcome();
    EXPECT_EQ(
        Banners(),
        (std::vector<std::string>{Banner(
            hr::LoginFailedTitle, "Locked " + replacement + " until " + replacement + " Monday", "error")}));

    // The name and one shift's member broken: Alice signs in, and every reminder is there.
    office.SetHook(SoapService::HrService, "Login", [](const host::SoapRequest&) {
        return SoapReply::Text(
            R"({"Success":true,"UserKey":"K-alice","PersonId":"P1","DisplayName":"Alice \ud83d Archer"})");
    });
    office.SetHook(SoapService::HrService, "GetShiftSchedule", [](const host::SoapRequest&) {
        // The second shift is an ordinary literal and not a raw one, because \xfe has to become a
        // real byte; a raw string would keep the backslash and letters. Its note also holds a low
        // surrogate without a high one.
        return SoapReply::Text(R"([{"Date":"2026-01-02","StartTime":"09:00","EndTime":"18:00"},)"
                               "{\"Date\":\"2026-01-03\",\"StartTime\":\"09:00\",\"EndTime\":\"18:00\","
                               "\"Note\":\"\\udc00\xfe\"}]");
    });
    // The fields still hold Alice's credentials from the first attempt, so the tap is enough.
    driver().Tap("btnLogin");
    WaitFor([&] { return App().Shifts.has_value(); }, "the shift list");
    WaitForOutcome();
    ASSERT_TRUE(App().CurrentUser.has_value());
    EXPECT_EQ(App().CurrentUser->DisplayName, "Alice " + replacement + " Archer");
    EXPECT_EQ(TopScreenName(), "Zerakmoor_HomeTabController");
    // Two shifts with a start and an end each, and both kinds of alarm switched on: 2 x 2 = 4.
    // Dropping the shift with the broken note would leave 2.
    EXPECT_EQ(platform::UIApplication::SharedApplication()->ScheduledLocalNotifications().size(), 4u);
}

// A reply that still cannot be used says why on the console, not only in a banner.
TEST_F(SignInTest, ARefusedReplySaysWhyOnTheConsole) {
    office.Data().AddUser(User("alice", "alice123"));
    StartSignedOut();
    const struct {
        SoapReply reply;
        std::string said;
    } cases[] = {
        {SoapReply::Text("Welcome!"),
         "A service reply was refused: the sign-in reply: the reply is not JSON"},
        {SoapReply::Nil(), "A service reply was refused: the sign-in reply is empty"},
        {SoapReply::Text("[1]"),
         "A service reply was refused: the sign-in reply: a UserRecord is not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // A new capture for each case, so a line from an earlier reply cannot satisfy this one.
        ConsoleLines console;
        office.SetHook(SoapService::HrService, "Login",
                       [reply = c.reply](const host::SoapRequest&) { return reply; });
        SignIn("alice", "alice123");
        WaitForOutcome();
        EXPECT_EQ(Banners(), (std::vector<std::string>{Banner(hr::ErrorTitle, hr::FailureText, "error")}));
        const auto lines = console.Lines();
        // Looks for the reason at the beginning of any line and tolerates other lines; the next
        // test is the one that insists on a single line.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.starts_with(c.said);
        })) << ::testing::PrintToString(lines);
    }
}

// Every failed or refused sign-in says why on the console, in one line naming the call or the
// reply and the cause, and never what the reply held; the banner stays the person's.
TEST_F(SignInTest, EveryFailedSignInSaysWhyOnTheConsoleWithoutTheReplysText) {
    office.Data().AddUser(User("alice", "alice123"));
    StartSignedOut();
    // The element stays open here; the two cases that use it add their own content and the closing
    // tag.
    const std::string result = "<LoginResponse xmlns=\"http://tempuri.org/\">";
    // UK-SECRET is a marker placed where a reply can carry data: element text, an element's name,
    // a raw body, a fault, an HTTP error body and a JSON value. The loop then looks for it in the
    // console line.
    const struct {
        const char* what;
        SoapReply reply;
        const char* banner;
        std::string said;
    } cases[] = {
        {"markup in the result",
         SoapReply::Raw(testsupport::SoapReplies::Envelope(
             result + "<LoginResult><a>UK-SECRET</a></LoginResult></LoginResponse>")),
         hr::LoginErrorText, "The service call Login failed: The result of Login is not a text"},
        {"another element in place of the result",
         SoapReply::Raw(testsupport::SoapReplies::Envelope(result + "<UK-SECRET/></LoginResponse>")),
         hr::LoginErrorText, "The service call Login failed: The reply has no LoginResult element"},
        {"a body that is not XML", SoapReply::Raw("UK-SECRET"), hr::LoginErrorText,
         "The service call Login failed: The reply is not well-formed XML"},
        {"an empty reply", SoapReply::Raw(""), hr::LoginErrorText,
         "The service call Login failed: The reply is not well-formed XML"},
        {"a fault", SoapReply::Fault("UK-SECRET"), hr::LoginErrorText,
         "The service call Login failed: the service answered with a SOAP fault (HTTP status 500)"},
        {"an HTTP status", SoapReply::HttpStatus(503, "UK-SECRET"), hr::LoginErrorText,
         "The service call Login failed: the service answered with HTTP status 503"},
        {"JSON that goes on after the record",
         SoapReply::Text(R"({"Success":true,"UserKey":"UK-SECRET"}garbage)"), hr::FailureText,
         "A service reply was refused: the sign-in reply: the reply is not JSON: parse error"},
        {"success without a user key", SoapReply::Text(R"({"Success":true,"DisplayName":"Alice"})"),
         hr::FailureText, "A service reply was refused: the sign-in reply claims success without a user key"},
        {"success with an empty user key", SoapReply::Text(R"({"Success":true,"UserKey":""})"),
         hr::FailureText, "A service reply was refused: the sign-in reply claims success without a user key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConsoleLines console;
        office.SetHook(SoapService::HrService, "Login",
                       [reply = c.reply](const host::SoapRequest&) { return reply; });
        SignIn("alice", "alice123");
        WaitForOutcome();
        EXPECT_EQ(Banners(), (std::vector<std::string>{Banner(hr::ErrorTitle, c.banner, "error")}));
        EXPECT_FALSE(App().CurrentUser.has_value());
        // The reply with trailing garbage does contain a readable key, but a refused reply must
        // leave nothing in the session, neither user nor key.
        EXPECT_EQ(App().UserKey, "");
        EXPECT_EQ(TopScreenName(), "LoginViewController");
        const auto lines = console.Lines();
        // An ASSERT, because the checks below read lines[0] and must not run on an empty vector.
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_TRUE(lines[0].starts_with(c.said)) << lines[0];
        EXPECT_EQ(lines[0].find("SECRET"), std::string::npos) << lines[0];
        // What was typed must stay off the console just as what was received must.
        EXPECT_EQ(lines[0].find("alice123"), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(Requests("GetShiftSchedule").empty());
}

// Typed text that no request can carry sends nothing; the console names the field and the
// character (not the rest of what was typed), and the banner is the unreachable service's.
TEST_F(SignInTest, TypedTextNoRequestCanCarryNamesTheFieldAndTheCharacter) {
    office.Data().AddUser(User("alice", "alice123"));
    StartSignedOut();
    const struct {
        std::string userName;
        std::string password;
        // The byte position counts from 0: six letters stand before U+0001 in the first password,
        // hence byte 6, and two before U+000B, hence byte 2. The second literal is split because
        // the c after \x0B would be read as another hex digit. U+FFFE is well-formed UTF-8 and is
        // refused by the rules of XML, while 0xFF is not UTF-8 at all, so its message can name no
        // character.
        std::string said;
    } cases[] = {
        {"alice", "secret\x01",
         "Login's password holds the character U+0001, which XML 1.0 cannot carry, at byte 6"},
        {"alice",
         "se\x0B"
         "cret",
         "Login's password holds the character U+000B, which XML 1.0 cannot carry, at byte 2"},
        {"alice\xEF\xBF\xBE", "alice123",
         "Login's userName holds the character U+FFFE, which XML 1.0 cannot carry, at byte 5"},
        {"al\xFFice", "alice123", "Login's userName holds bytes that are not UTF-8 at byte 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        ConsoleLines console;
        SignIn(c.userName, c.password);
        WaitForOutcome();
        EXPECT_EQ(Banners(), (std::vector<std::string>{Banner(hr::ErrorTitle, hr::LoginErrorText, "error")}));
        // Compares the whole output and not a beginning, so an extra line or any more of the typed
        // text would fail the test.
        EXPECT_EQ(console.Lines(), std::vector<std::string>{"The service call Login failed: The text of " +
                                                            c.said + ": the request was not sent"});
    }
    EXPECT_TRUE(Requests("Login").empty());
}

TEST_F(SignInTest, PlainBindingAsksForConfirmationOnly) {
    auto bob = User("bob", "bob123");
    // The office answers this account's login with a demand to bind the device, until a binding
    // has been accepted.
    bob.outcome = LoginOutcome::BindDevice;
    office.Data().AddUser(bob);
    StartSignedOut();
    SignIn("bob", "bob123");
    WaitForOutcome();
    auto alerts = driver().Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].Title, "");
    EXPECT_EQ(alerts[0].Message, hr::BindingConfirmMessage);
    EXPECT_EQ(alerts[0].Buttons, (std::vector<std::string>{hr::CancelButtonText, hr::OkButtonText}));
    EXPECT_TRUE(alerts[0].Fields.empty());

    // Cancelling drops the matter without a request. Another tap on the login button brings the
    // question back, as the next step shows.
    driver().ChooseButton(hr::CancelButtonText);
    EXPECT_TRUE(driver().Alerts().empty());
    EXPECT_TRUE(Requests("ApplyDeviceBinding").empty());

    driver().Tap("btnLogin");
    WaitForOutcome();
    driver().ChooseButton(hr::OkButtonText);
    // A second wait, this time for the reply to ApplyDeviceBinding that the OK button set off.
    WaitForOutcome();
    EXPECT_EQ(Banners(),
              (std::vector<std::string>{Banner(hr::SuccessTitle, hr::BindingSucceededText, "success")}));
    auto bindings = Requests("ApplyDeviceBinding");
    ASSERT_EQ(bindings.size(), 1u);
    std::vector<std::string> sent;
    for (const auto& parameter : bindings[0].parameters) sent.push_back(parameter.value);
    const auto model = hr::DeviceModelInfo().GetModelName(hr::DeviceModelInfo::GetHardwareId());
    // K-bob belongs to the account whose login asked for the binding, although no user is signed
    // in yet. The last value, the binding text, is empty because this alert has no field to type
    // in.
    EXPECT_EQ(sent, (std::vector<std::string>{"K-bob", App().DeviceIdentifier, App().DeviceIdentifier, model,
                                              "8.4", ""}));

    // Nothing is retried by itself; the next sign-in of the bound device goes through.
    EXPECT_FALSE(App().CurrentUser.has_value());
    driver().Tap("btnLogin");
    WaitFor([&] { return TopScreenName() == "Zerakmoor_HomeTabController"; }, "the home tabs");
    EXPECT_EQ(App().UserKey, "K-bob");
}

TEST_F(SignInTest, InputBindingSendsTheTrimmedTextAndRefusesABlankOne) {
    auto carol = User("carol", "carol123");
    carol.outcome = LoginOutcome::BindDeviceWithInput;
    office.Data().AddUser(carol);
    StartSignedOut();
    SignIn("carol", "carol123");
    WaitForOutcome();
    auto alerts = driver().Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].Message, hr::BindingInputMessage);
    EXPECT_EQ(alerts[0].Fields, (std::vector<std::string>{""}));
    // The keyboard opens only when the user taps the field.
    EXPECT_FALSE(LoginScreen()->BindingAlert->GetTextField(0)->IsEditing());

    // Blanks alone count as no input. The error banner appears, the alert is gone and nothing is
    // sent, so the user has to start again from the login button.
    driver().TypeInAlert(0, "   ");
    driver().ChooseButton(hr::OkButtonText);
    EXPECT_EQ(Banners(),
              (std::vector<std::string>{Banner(hr::ErrorTitle, hr::BindingEmptyInputText, "error")}));
    EXPECT_TRUE(driver().Alerts().empty());
    EXPECT_FALSE(Busy());
    EXPECT_TRUE(Requests("ApplyDeviceBinding").empty());

    driver().Tap("btnLogin");
    WaitForOutcome();
    ASSERT_EQ(driver().Alerts().size(), 1u);
    // The new alert starts with an empty field; the blanks typed into the earlier one are not
    // carried over.
    EXPECT_EQ(driver().Alerts()[0].Fields, (std::vector<std::string>{""}));
    // U+3000 is the ideographic space. It lies outside ASCII, so the trimming has to know Unicode
    // whitespace and not just the plain blank in front.
    driver().TypeInAlert(0, " 7788\u3000");
    driver().ChooseButton(hr::OkButtonText);
    WaitForOutcome();
    auto bindings = Requests("ApplyDeviceBinding");
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].Value("bindingText"), "7788");
    EXPECT_EQ(Banners(),
              (std::vector<std::string>{Banner(hr::SuccessTitle, hr::BindingSucceededText, "success")}));
}

TEST_F(SignInTest, PlainBindingAfterAnInputOneShowsNoTextField) {
    // Carol comes first on purpose: her alert has a text field, and the test is whether it lingers
    // in the plain alert that Bob gets on the same screen.
    auto carol = User("carol", "carol123");
    carol.outcome = LoginOutcome::BindDeviceWithInput;
    office.Data().AddUser(carol);
    auto bob = User("bob", "bob123");
    bob.outcome = LoginOutcome::BindDevice;
    office.Data().AddUser(bob);
    StartSignedOut();
    SignIn("carol", "carol123");
    WaitForOutcome();
    driver().ChooseButton(hr::CancelButtonText);

    // Overwrites Carol's credentials, which are still in the fields.
    SignIn("bob", "bob123");
    WaitForOutcome();
    auto alerts = driver().Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].Message, hr::BindingConfirmMessage);
    EXPECT_TRUE(alerts[0].Fields.empty());
    driver().ChooseButton(hr::OkButtonText);
    WaitForOutcome();
    auto bindings = Requests("ApplyDeviceBinding");
    ASSERT_EQ(bindings.size(), 1u);
    // The binding must go out under the key of the latest login. Carol's cancelled one must leave
    // neither its key nor a text behind.
    EXPECT_EQ(bindings[0].Value("userKey"), "K-bob");
    EXPECT_EQ(bindings[0].Value("bindingText"), "");
}

TEST_F(SignInTest, RefusedOrFailedBindingEndsWithAnErrorBannerAndNoOverlay) {
    auto bob = User("bob", "bob123");
    bob.outcome = LoginOutcome::BindDevice;
    // Here the call itself works and the answer is no, which gives BindingFailedText. The fault
    // set up further down is a failed call and gives FailureText.
    bob.bindingAccepted = false;
    office.Data().AddUser(bob);
    StartSignedOut();
    SignIn("bob", "bob123");
    WaitForOutcome();
    driver().ChooseButton(hr::OkButtonText);
    WaitForOutcome();
    EXPECT_EQ(Banners(), (std::vector<std::string>{Banner(hr::ErrorTitle, hr::BindingFailedText, "error")}));

    office.SetHook(SoapService::HrService, "ApplyDeviceBinding",
                   [](const host::SoapRequest&) { return SoapReply::Fault("binding service down"); });
    driver().Tap("btnLogin");
    WaitForOutcome();
    driver().ChooseButton(hr::OkButtonText);
    WaitForOutcome();
    EXPECT_EQ(Banners(), (std::vector<std::string>{Banner(hr::ErrorTitle, hr::FailureText, "error")}));
    EXPECT_FALSE(Busy());
    // Two confirmations on one client: each reply reaches one handler.
    EXPECT_EQ(Requests("ApplyDeviceBinding").size(), 2u);
    // A handler added at each confirmation would make this 2 by now, and the second reply would be
    // handled twice.
    EXPECT_EQ(LoginScreen()->Client->ApplyDeviceBindingCompleted.SubscriberCount(), 1u);
}

TEST_F(SignInTest, SuccessStoresTheCredentialsAndFillsTheSession) {
    auto alice = User("alice", "alice123");
    // Hyphens in the middle and at the end: the alias expected below is P1042, so removing just
    // the first or the inner ones would not do.
    alice.personId = "P-10-42-";
    office.Data().AddUser(alice);
    // The second shift has no start. The empty text has to arrive in the session as it is, and
    // must not produce a reminder.
    office.Data().SetShifts("K-alice", {{"2026-01-02", "09:00", "18:00"}, {"2026-01-03", "", "17:30"}});
    platform::UserDefaults::StandardUserDefaults().SetString(hr::TrueText, hr::AlarmEnabledKey);
    platform::UserDefaults::StandardUserDefaults().SetString("0|1", hr::AlarmKindsKey);
    StartSignedOut();
    SignIn("alice", "alice123");
    // The list comes from a second call made after the login, so waiting for it covers both
    // replies.
    WaitFor([&] { return App().Shifts.has_value(); }, "the shift list");
    WaitForOutcome();

    EXPECT_EQ(Setting(hr::SavedUserNameKey), "alice");
    // Stored although the password is not to be remembered.
    EXPECT_EQ(Setting(hr::RememberPasswordKey), hr::FalseText);
    EXPECT_EQ(hr::SavedPasswordItem::Read(), "alice123");
    ASSERT_TRUE(App().CurrentUser.has_value());
    EXPECT_EQ(App().CurrentUser->DisplayName, "Name of alice");
    EXPECT_EQ(App().UserKey, "K-alice");
    ASSERT_TRUE(App().UserProfile.has_value());
    EXPECT_EQ(App().UserProfile->Field1, "11");
    EXPECT_EQ(App().UserProfile->Field6, "16");
    auto shiftRequests = Requests("GetShiftSchedule");
    ASSERT_EQ(shiftRequests.size(), 1u);
    EXPECT_EQ(shiftRequests[0].Value("userKey"), "K-alice");
    ASSERT_EQ(App().Shifts->size(), 2u);
    EXPECT_EQ((*App().Shifts)[1].StartTime, "");
    EXPECT_EQ((*App().Shifts)[1].EndTime, "17:30");
    // Every strip character leaves the alias; it reaches the push service at the next start.
    EXPECT_EQ(Setting(hr::PushAliasKey), "P1042");
    // The reminders come from the list: one start and two ends.
    EXPECT_EQ(platform::UIApplication::SharedApplication()->ScheduledLocalNotifications().size(), 3u);
    EXPECT_TRUE(Banners().empty());
    EXPECT_FALSE(Busy());
    EXPECT_EQ(TopScreenName(), "Zerakmoor_HomeTabController");
    // The sign-in screen stays at the bottom of the stack, under the home tabs.
    EXPECT_EQ(App().Window->RootViewController()->ChildViewControllers().size(), 2u);
}

TEST_F(SignInTest, ASuccessfulReplyWithoutPersonIdStoresAnEmptyAlias) {
    office.SetHook(SoapService::HrService, "Login", [](const host::SoapRequest&) {
        // Succeeds with a user key but has no PersonId and none of the profile's fields, so the
        // sign-in must go through with an empty alias and no profile.
        return SoapReply::Text(R"({"Success":true,"UserKey":"K7","DisplayName":"No Person","Functions":[]})");
    });
    // An alias from earlier is planted so that the test can tell an empty value that was written
    // from a setting that was left alone.
    platform::UserDefaults::StandardUserDefaults().SetString("old alias", hr::PushAliasKey);
    StartSignedOut();
    // The credentials do not matter, since the hook answers whatever is sent.
    SignIn("anyone", "pw");
    WaitFor([&] { return App().Shifts.has_value(); }, "the shift list");
    WaitForOutcome();
    EXPECT_EQ(Setting(hr::PushAliasKey), "");
    EXPECT_EQ(App().UserKey, "K7");
    EXPECT_FALSE(App().UserProfile.has_value());
    EXPECT_TRUE(Banners().empty()) << ::testing::PrintToString(Banners());
    EXPECT_EQ(TopScreenName(), "Zerakmoor_HomeTabController");
}

TEST_F(SignInTest, AFailedShiftListStillLetsTheUserIn) {
    office.Data().AddUser(User("alice", "alice123"));
    struct Case {
        const char* what;
        SoapReply reply;
    };
    const std::vector<Case> cases = {
        {"a fault", SoapReply::Fault("schedule offline")},
        {"a null list", SoapReply::Text("null")},
        {"an object instead of a list", SoapReply::Text(R"({"Date":"2026-01-02"})")},
        {"a nil reply", SoapReply::Nil()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case ended on the home tabs, and StartSignedOut expects the sign-in screen.
        Restart();
        office.SetHook(SoapService::HrService, "GetShiftSchedule",
                       [reply = c.reply](const host::SoapRequest&) { return reply; });
        platform::UserDefaults::StandardUserDefaults().SetString(hr::TrueText, hr::AlarmEnabledKey);
        platform::UserDefaults::StandardUserDefaults().SetString("0|1", hr::AlarmKindsKey);
        StartSignedOut();
        SignIn("alice", "alice123");
        // App().Shifts is never filled in these cases, so waiting for it would not end; the banner
        // marks the end of the second call.
        WaitFor([&] { return !Banners().empty(); }, "the shift list's banner");
        WaitForOutcome();
        EXPECT_EQ(Banners(),
                  (std::vector<std::string>{Banner(hr::ErrorTitle, hr::ShiftListFailedText, "error")}));
        // A failed list leaves the value unset, which keeps it distinct from a list that arrived
        // without shifts.
        EXPECT_FALSE(App().Shifts.has_value());
        EXPECT_EQ(App().UserKey, "K-alice");
        // The alias depends on the login alone and is stored even though the list failed.
        EXPECT_EQ(Setting(hr::PushAliasKey), "Palice");
        EXPECT_TRUE(platform::UIApplication::SharedApplication()->ScheduledLocalNotifications().empty());
        EXPECT_EQ(TopScreenName(), "Zerakmoor_HomeTabController");
    }
}

TEST_F(SignInTest, NextStartRestoresTheUserNameAndTheRememberedPasswordOnly) {
    office.Data().AddUser(User("alice", "alice123"));
    StartSignedOut();
    SignIn("alice", "alice123");
    WaitFor([&] { return App().Shifts.has_value(); }, "the shift list");
    WaitForOutcome();
    // Taken before the restart, to show that the next start reads the same identifier back and
    // does not make a new one.
    const auto identifier = App().DeviceIdentifier;

    Restart();
    Launch();
    EXPECT_EQ(App().DeviceIdentifier, identifier);
    EXPECT_EQ(driver().Find<platform::UITextField>("txtUserName")->Text(), "alice");
    // The first sign-in stored the password, but with remembering off it must not be filled in.
    EXPECT_EQ(driver().Find<platform::UITextField>("txtPassword")->Text(), "");

    // No sign-in follows this change. The password that appears after the restart is the one
    // stored earlier, while the setting was off.
    SetRemember(true);
    Restart();
    Launch();
    EXPECT_EQ(driver().Find<platform::UITextField>("txtUserName")->Text(), "alice");
    EXPECT_EQ(driver().Find<platform::UITextField>("txtPassword")->Text(), "alice123");
}

}  // namespace
}  // namespace apptest
