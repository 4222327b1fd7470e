/*
 * Checks the password reset from the sign-in screen to the back office and back. Opening the reset
 * screen sends a check whether the user may reset; its answer decides whether the inputs work, and
 * confirming then sends the reset itself. Tests therefore give the account its flags, or set a
 * hook for the operation, before OpenResetScreen. Results are read from toasts and banners, and
 * from the requests the office received.
 */
#include "app/AppDelegate.h"
#include "app/AppTexts.h"
#include "app/ForgetPasswordViewController.h"
#include "app/SharedTexts.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextField.h"
#include "service/HrServiceClient.h"
#include "tests/app/ClientTest.h"

namespace apptest {
namespace {

using host::SoapReply;
using host::SoapService;

class ForgetPasswordTest : public ClientTest {
  protected:
    // Opens the reset screen for the user name as typed and waits for the check's answer.
    void OpenResetScreen(const std::string& typedUserName) {
        // Must come before Launch, so that the client starts as one whose set-up is done.
        StoreConfiguration();
        Launch();
        driver().Type("txtUserName", typedUserName);
        driver().Type("txtPassword", "old password");
        driver().Tap("Forgot password?");
        ASSERT_EQ(TopScreenName(), "ForgetPasswordViewController");
        // The busy sign stays until the check is answered, so its absence means the inputs have
        // their final state.
        WaitFor([&] { return !Busy(); }, "the answer of the reset check");
    }
    // Both screens have a "txtPassword", so this is meant for when the reset screen is on top.
    void Confirm(const std::string& password, const std::string& confirmation) {
        driver().Type("txtPassword", password);
        driver().Type("txtConfirmPassword", confirmation);
        driver().Tap("btnConfirm");
    }
    // Counted at the office, so 0 shows that no reset reached it, whatever the screen says.
    std::size_t ResetRequests() { return office.Requests(SoapService::HrService, "ResetPassword").size(); }
    std::shared_ptr<platform::UITextField> Field(const std::string& name) {
        return driver().Find<platform::UITextField>(name);
    }
    bool Enabled(const std::string& name) {
        return std::dynamic_pointer_cast<platform::UIControl>(driver().Get(name))->Enabled();
    }
};

TEST_F(ForgetPasswordTest, RefusedCheckDisablesTheInputs) {
    auto user = User("bob", "bob123");
    user.canResetPassword = false;
    office.Data().AddUser(user);
    // Typed with spaces around it; the request below must carry "bob", so the name is trimmed
    // before it is sent.
    OpenResetScreen("  bob ");
    EXPECT_TRUE(ShowsMessage(hr::ResetNotAllowedText));
    EXPECT_FALSE(Enabled("txtPassword"));
    EXPECT_FALSE(Enabled("txtConfirmPassword"));
    EXPECT_FALSE(Enabled("btnConfirm"));
    EXPECT_NE(Screen().find("navigation bar \"Reset password\"\n  back button \"Back\""), std::string::npos);

    auto checks = office.Requests(SoapService::HrService, "CanResetPassword");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].Value("deviceId"), App().DeviceIdentifier);
    EXPECT_EQ(checks[0].Value("deviceIdAgain"), App().DeviceIdentifier);
    EXPECT_EQ(checks[0].Value("userName"), "bob");
}

TEST_F(ForgetPasswordTest, FailedCheckLeavesTheInputsButConfirmingDoesNothing) {
    office.Data().AddUser(User("bob", "bob123"));
    // The hook answers in place of the office, so the account needs no reset flag.
    office.SetHook(SoapService::HrService, "CanResetPassword",
                   [](const host::SoapRequest&) { return SoapReply::Fault("check unavailable"); });
    OpenResetScreen("bob");
    EXPECT_TRUE(ShowsMessage(hr::FailureText));
    EXPECT_TRUE(Enabled("txtPassword"));
    EXPECT_TRUE(Enabled("btnConfirm"));
    // The two entries match and are not empty, so only the failed check can be what holds the
    // reset back.
    Confirm("n3w", "n3w");
    EXPECT_FALSE(Busy());
    EXPECT_EQ(ResetRequests(), 0u);
}

TEST_F(ForgetPasswordTest, InputProblemsAreToastsAndSendNothing) {
    auto user = User("bob", "bob123");
    user.canResetPassword = true;
    office.Data().AddUser(user);
    OpenResetScreen("bob");
    struct Case {
        std::string password;
        std::string confirmation;
        const char* toast;
    };
    // Spaces alone count as empty, and the password is looked at before the confirmation. The
    // comparison is exact: "n3w " differs from "n3w", and "n3w" from "N3W".
    for (const auto& c :
         {Case{"", "n3w", hr::EmptyPasswordText}, Case{"   ", "   ", hr::EmptyPasswordText},
          Case{"n3w", " ", hr::EmptyConfirmText}, Case{"n3w ", "n3w", hr::PasswordMismatchText},
          Case{"n3w", "N3W", hr::PasswordMismatchText}}) {
        SCOPED_TRACE("\"" + c.password + "\" / \"" + c.confirmation + "\"");
        Confirm(c.password, c.confirmation);
        auto messages = Messages();
        ASSERT_FALSE(messages.empty());
        // The last message is the one this confirmation caused.
        EXPECT_EQ(messages.back(), c.toast);
        auto centre = ToastCenter(c.toast);
        ASSERT_TRUE(centre.has_value());
        EXPECT_EQ(centre->Y, 533);
        EXPECT_EQ(ResetRequests(), 0u);
        // Lets the toast run out on the virtual clock. The first two cases expect the same text,
        // so one left over could pass for the second's.
        Advance(std::chrono::milliseconds(5500));
    }
}

TEST_F(ForgetPasswordTest, RefusedResetStaysAndAnAcceptedOneReturnsToSignIn) {
    auto user = User("bob", "bob123");
    user.canResetPassword = true;
    user.resetAccepted = false;
    office.Data().AddUser(user);
    OpenResetScreen(" bob ");
    // The trailing space is deliberate: unlike the user name, the password must reach the office
    // untrimmed.
    Confirm("n3w pass ", "n3w pass ");
    WaitFor([&] { return !Banners().empty(); }, "the reset answer");
    EXPECT_EQ(Banners(), (std::vector<std::string>{std::string(hr::ErrorTitle) + " | " + hr::ResetFailedText +
                                                   " | error"}));
    EXPECT_EQ(TopScreenName(), "ForgetPasswordViewController");
    EXPECT_FALSE(Busy());

    // The flag changes on the test's own account object, so the account is handed to the office
    // again.
    user.resetAccepted = true;
    office.Data().AddUser(user);
    // Held here so that its client can still be examined after the screen has left the stack.
    auto screen = std::dynamic_pointer_cast<hr::ForgetPasswordViewController>(TopScreen());
    // Nothing is typed again: the refused attempt left the fields filled, and the second request
    // must carry the same password.
    driver().Tap("btnConfirm");
    WaitFor([&] { return TopScreenName() == "LoginViewController"; }, "the way back to sign-in");
    // The list holds the success banner alone, so the one for the refusal must be gone by now.
    EXPECT_EQ(Banners(), (std::vector<std::string>{std::string(hr::SuccessTitle) + " | " +
                                                   hr::ResetSucceededText + " | success"}));
    auto resets = office.Requests(SoapService::HrService, "ResetPassword");
    ASSERT_EQ(resets.size(), 2u);
    // Index 1 is the second, accepted request; index 0 is the refused one.
    EXPECT_EQ(resets[1].Value("newPassword"), "n3w pass ");
    EXPECT_EQ(resets[1].Value("userName"), "bob");
    EXPECT_EQ(resets[1].Value("deviceId"), App().DeviceIdentifier);
    EXPECT_EQ(office.Data().FindUser("bob")->password, "n3w pass ");
    // Two confirmations on one client: each reply reached one handler.
    EXPECT_EQ(screen->Client->ResetPasswordCompleted.SubscriberCount(), 1u);
    // The sign-in screen is as it was, and nothing was stored on the device.
    EXPECT_EQ(Field("txtUserName")->Text(), " bob ");
    EXPECT_EQ(Field("txtPassword")->Text(), "old password");
}

TEST_F(ForgetPasswordTest, FailedResetCallIsAnInformationBanner) {
    auto user = User("bob", "bob123");
    user.canResetPassword = true;
    office.Data().AddUser(user);
    // HTTP 500 makes the call itself fail, whereas a refusal is a proper answer. The first shows
    // the general failure text as information, the second the reset text as an error.
    office.SetHook(SoapService::HrService, "ResetPassword",
                   [](const host::SoapRequest&) { return SoapReply::HttpStatus(500, "down"); });
    OpenResetScreen("bob");
    Confirm("n3w", "n3w");
    WaitFor([&] { return !Banners().empty(); }, "the reset answer");
    EXPECT_EQ(Banners(), (std::vector<std::string>{std::string(hr::ErrorTitle) + " | " + hr::FailureText +
                                                   " | information"}));
    // As after a refusal, the screen stays open and is no longer busy, so the user can confirm
    // again.
    EXPECT_EQ(TopScreenName(), "ForgetPasswordViewController");
    EXPECT_FALSE(Busy());
}

}  // namespace
}  // namespace apptest
