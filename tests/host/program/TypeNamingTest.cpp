#include <gtest/gtest.h>

#include <map>

#include "host/program/FrontEnd.h"
#include "platform/core/NSObject.h"
#include "platform/core/Utf8.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKitState.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// A page with a text line that reads as its password field's label, a field known by its
// placeholder, one by its id and aria-label, and a password field inside a frame.
const char* NamingPage = R"PAGE(<html><head><title>Naming</title></head>
<body style="margin:0;font:12px sans-serif">
<p style="margin:0">PIN</p>
<label>PIN <input type="password" name="pin"></label><br>
<input name="who" placeholder="Who"><br>
<input type="password" id="code" aria-label="Code"><br>
<iframe srcdoc="<input type=password name=inner>" style="height:40px"></iframe>
</body></html>)PAGE";

const char* FrameField = "document.querySelector('iframe').contentDocument.querySelector('input')";

// The native half of the screen: a label that reads as the secure field's placeholder, a user
// name and a password field, a control that shows nothing of its own, and buttons that raise
// alerts with no field, one field or a login and a password field.
class NamingScreen : public UIViewController {
  public:
    void ViewDidLoad() override {
        UIViewController::ViewDidLoad();
        auto& view = *View();
        auto label = std::make_shared<UILabel>(CGRect(0, 0, 100, 20));
        label->SetText("Password");
        view.AddSubview(label);
        auto user = std::make_shared<UITextField>(CGRect(0, 20, 320, 30));
        user->SetAccessibilityIdentifier("txtUser");
        user->SetPlaceholder("User name");
        view.AddSubview(user);
        auto password = std::make_shared<UITextField>(CGRect(0, 55, 320, 30));
        password->SetAccessibilityIdentifier("txtPassword");
        password->SetPlaceholder("Password");
        password->SetSecureTextEntry(true);
        view.AddSubview(password);
        view.AddSubview(std::make_shared<UIControl>(CGRect(0, 90, 320, 20)));
        auto alertButton = [&](const std::string& title, CGFloat left, UIAlertViewStyle style) {
            auto button = std::make_shared<UIButton>(CGRect(left, 115, 100, 30));
            button->SetTitle(title, UIControlState::Normal);
            button->AddTarget(
                [title, style](const std::shared_ptr<UIControl>&) {
                    auto alert = std::make_shared<UIAlertView>(title, "", nullptr, "Cancel");
                    alert->SetAlertViewStyle(style);
                    alert->Show();
                },
                UIControlEvent::TouchUpInside);
            view.AddSubview(button);
        };
        alertButton("Note", 0, UIAlertViewStyle::Default);
        alertButton("Ask", 105, UIAlertViewStyle::PlainTextInput);
        alertButton("Login", 210, UIAlertViewStyle::LoginAndPasswordInput);
    }
};

struct NamingDelegate : UIApplicationDelegate {
    std::shared_ptr<UIWindow> window;
    bool FinishedLaunching(UIApplication&, const std::optional<Dictionary>&) override {
        window = std::make_shared<UIWindow>(UIScreen::MainScreen()->Bounds());
        window->SetRootViewController(std::make_shared<NamingScreen>());
        window->MakeKeyAndVisible();
        return true;
    }
};

class TypeNamingTest : public testing::Test {
  protected:
    void SetUp() override {
        server.SetResponder([](const testsupport::RecordedRequest&) {
            return testsupport::CannedReply(200, NamingPage, "text/html; charset=utf-8", 0,
                                            {{"Connection", "close"}});
        });
        ClassRegistry::Register("NamingDelegate", [] { return std::make_shared<NamingDelegate>(); });
        UIApplication::Launch({"hrclient"}, "", "NamingDelegate");
        frontEnd =
            std::make_unique<host::FrontEnd>(test.Env(), host::FrontEnd::Options{}, [] { return false; });
        webView = std::make_shared<UIWebView>(CGRect(0, 150, 320, 330));
        UIApplication::SharedApplication()->KeyWindow()->AddSubview(webView);
        webView->LoadRequest(NSUrlRequest(NSUrl::FromString(server.Url("/"))));
        ASSERT_TRUE(test.Loop().RunUntil([&] { return webView->DocumentAddress() == server.Url("/"); }, 30s));
        frontEnd->Perform("wait 0");
    }
    void TearDown() override { webView->RemoveFromSuperview(); }

    std::shared_ptr<UITextField> Field(const std::string& name) {
        for (const auto& view :
             UIApplication::SharedApplication()->KeyWindow()->RootViewController()->View()->Subviews())
            if (view->AccessibilityIdentifier() == name) return std::dynamic_pointer_cast<UITextField>(view);
        return nullptr;
    }
    std::shared_ptr<UIAlertView> Alert() {
        const auto& alerts = test.Env().Service<UIKitState>().AlertWindow()->Subviews();
        return alerts.empty() ? nullptr : std::dynamic_pointer_cast<UIAlertView>(alerts.back());
    }
    // Every field's text: the screen's, the page's (the frame's too) and an alert's.
    std::map<std::string, std::string> Texts() {
        std::map<std::string, std::string> texts;
        for (const char* name : {"txtUser", "txtPassword"}) texts[name] = Field(name)->Text();
        for (const char* name : {"pin", "who", "code"})
            texts[name] = webView->EvaluateJavascript(std::string("document.querySelector('[name=") + name +
                                                      "],#" + name + "').value");
        texts["inner"] = webView->EvaluateJavascript(std::string(FrameField) + ".value");
        if (auto alert = Alert()) {
            for (long i = 0; i < 2; ++i) {
                try {
                    texts["alert" + std::to_string(i)] = alert->GetTextField(i)->Text();
                } catch (const std::out_of_range&) {
                }
            }
        }
        return texts;
    }
    // Back to a screen with no alert, no field edited and every field empty.
    void Reset() {
        while (auto alert = Alert()) alert->DismissWithClickedButtonIndex(0, false);
        if (auto responder = test.Env().Service<UIKitState>().FirstResponder())
            responder->ResignFirstResponder();
        for (const char* name : {"txtUser", "txtPassword"}) Field(name)->SetText("");
        webView->EvaluateJavascript("for (const e of document.querySelectorAll('input')) e.value = '';" +
                                    std::string(FrameField) + ".value = ''; document.activeElement.blur();");
        frontEnd->Perform("wait 0");
    }

    testsupport::TestEnvironment test;
    testsupport::LoopbackServer server{4, std::chrono::seconds(1)};
    std::unique_ptr<host::FrontEnd> frontEnd;
    std::shared_ptr<UIWebView> webView;
};

std::string Bullets(std::size_t count) {
    std::string bullets;
    for (std::size_t i = 0; i < count; ++i) bullets += "\u2022";
    return bullets;
}

// What a type line names, and so what its echo shows and where its text goes, is one answer:
// a field's name, placeholder or label reaches it; a secret is masked wherever it goes or
// does not go; while a secure field is edited a first word that is no field's name is taken
// for part of a password typed without quotes.
TEST_F(TypeNamingTest, WhatALineNamesIsWhatItsEchoMasksAndWhereItsTextGoes) {
    struct Case {
        std::vector<std::string> before;  // commands that set the screen up ("!frame": the page
                                          // focuses its frame's password field itself)
        std::string line;
        std::string echo;
        std::string into;  // the field the text goes into; empty: refused, nothing typed
        std::string text;  // what that field then holds
    };
    const std::string editPassword = "tap txtPassword";
    const std::vector<Case> cases = {
        // The client's own fields.
        {{}, "type txtUser bob", "type txtUser bob", "txtUser", "bob"},
        {{}, "type \"User name\" bob", "type \"User name\" bob", "txtUser", "bob"},
        {{}, "type #txtPassword hunter2", "type \"txtPassword\" " + Bullets(7), "txtPassword", "hunter2"},
        // A label shows the secure field's placeholder: the field is what takes a text.
        {{}, "type Password hunter2", "type \"Password\" " + Bullets(7), "txtPassword", "hunter2"},
        {{}, "type password hunter2", "type \"password\" " + Bullets(7), "txtPassword", "hunter2"},
        // A name that reaches nothing may be a password typed without quotes.
        {{}, "type txtPasword hunter2", "type " + Bullets(18), "", ""},
        {{}, "type hunter2", "type " + Bullets(7), "", ""},
        // The client's password field being edited.
        {{editPassword}, "type hunter2", "type " + Bullets(7), "txtPassword", "hunter2"},
        {{editPassword}, "type txtUser bob", "type txtUser bob", "txtUser", "bob"},
        {{editPassword}, "type \"User name\" bob", "type \"User name\" bob", "txtUser", "bob"},
        {{"type txtUser alice", editPassword}, "type alice 123", "type " + Bullets(9), "", ""},
        {{editPassword}, "type control panel", "type " + Bullets(13), "", ""},
        {{editPassword}, "type hunter 2", "type " + Bullets(8), "", ""},
        {{"type txtUser alice", editPassword}, "type alice s3cret two", "type " + Bullets(16), "", ""},
        {{editPassword}, "type txtUser s3cret two", "type txtUser " + Bullets(10), "", ""},
        // The page's fields: by name or id, placeholder or label.
        {{}, "type who bob", "type who bob", "who", "bob"},
        {{}, "type Who bob", "type Who bob", "who", "bob"},
        {{}, "type PIN 4711-secret", "type \"PIN\" " + Bullets(11), "pin", "4711-secret"},
        {{}, "type pin 4711", "type \"pin\" " + Bullets(4), "pin", "4711"},
        {{}, "type Code s3cret", "type \"Code\" " + Bullets(6), "code", "s3cret"},
        {{}, "type #code s3cret", "type \"code\" " + Bullets(6), "code", "s3cret"},
        // The page's password field being edited, with or without an alert over it.
        {{"tap pin"}, "type hunter2", "type " + Bullets(7), "pin", "hunter2"},
        {{"tap pin"}, "type who bob", "type who bob", "who", "bob"},
        {{"tap pin", "tap Note"}, "type hunter2", "type " + Bullets(7), "", ""},
        {{"type who alice", "tap pin"}, "type alice 123", "type " + Bullets(9), "", ""},
        {{"tap pin"}, "type Who s3cret two", "type Who " + Bullets(10), "", ""},
        // The page's own focus in a frame the driver does not read: nothing known takes it.
        {{"!frame"}, "type hunter2", "type " + Bullets(7), "", ""},
        // Alerts with fields: by number, else the field being edited.
        {{"tap Ask"}, "type bob", "type bob", "alert0", "bob"},
        {{"tap Ask"}, "type 5 bob", "type \"5\" " + Bullets(3), "", ""},
        {{"tap Login"}, "type bob", "type bob", "alert0", "bob"},
        {{"tap Login"}, "type 1 hunter2", "type \"1\" " + Bullets(7), "alert1", "hunter2"},
        {{"tap Login", "type 1 x"}, "type hunter2", "type " + Bullets(7), "alert1", "hunter2"},
        {{"tap Login", "type 1 x"}, "type 12 34", "type " + Bullets(5), "", ""},
        {{"tap Login", "type 1 x"}, "type 0 bob", "type 0 bob", "alert0", "bob"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line + (row.before.empty() ? "" : " after " + row.before.back()));
        Reset();
        for (const auto& step : row.before) {
            if (step == "!frame") {
                webView->EvaluateJavascript(std::string(FrameField) + ".focus()");
                ASSERT_EQ(webView->EvaluateJavascript("document.activeElement.tagName"), "IFRAME");
                webView->BecomeFirstResponder();
                continue;
            }
            const auto outcome = frontEnd->Perform(step);
            ASSERT_FALSE(outcome.failed) << step << ": " << outcome.error;
        }
        auto expected = Texts();
        const auto outcome = frontEnd->Perform(row.line);
        EXPECT_EQ(outcome.echo, row.echo);
        EXPECT_EQ(frontEnd->Echo(row.line), row.echo);
        EXPECT_EQ(outcome.failed, row.into.empty()) << outcome.error;
        if (!row.into.empty()) expected[row.into] = row.text;
        EXPECT_EQ(Texts(), expected);
        // A masked word is in no line of the outcome.
        if (row.echo.find("\u2022") == std::string::npos) continue;
        for (const char* secret : {"hunter", "s3cret", "4711", "123", "panel"}) {
            for (const auto& said : {outcome.text, outcome.error})
                EXPECT_EQ(said.find(secret), std::string::npos) << said;
        }
    }
}

// The echo and the screen count a secret's characters as the terminal's writer reads them,
// odd bytes included: a stray continuation byte, a sequence cut short, one cut by a plain
// character.
TEST_F(TypeNamingTest, TheEchoShowsAsManyBulletsAsTheFieldShows) {
    const std::vector<std::pair<std::string, std::size_t>> secrets = {
        {"\x80"
         "ab",
         3},
        {"a\x80\x80"
         "b",
         4},
        {"\xF0\x9F", 1},
        {"\xC3(", 2},
        {"\xC3\xA9t\xC3\xA9", 3},
        {"\xF0\x9F\x94\x91"
         "k",
         2},
    };
    for (const auto& [secret, count] : secrets) {
        SCOPED_TRACE(testing::PrintToString(secret));
        const std::string bullets = Bullets(count);
        EXPECT_EQ(MaskedText(secret), bullets);
        auto outcome = frontEnd->Perform("type txtPassword \"" + secret + "\"");
        EXPECT_EQ(outcome.echo, "type \"txtPassword\" " + bullets);
        EXPECT_NE(outcome.text.find("#txtPassword \"" + bullets + "\" placeholder"), std::string::npos)
            << outcome.text;
        outcome = frontEnd->Perform("type pin \"" + secret + "\"");
        EXPECT_EQ(outcome.echo, "type \"pin\" " + bullets);
        EXPECT_NE(outcome.text.find("page field #pin \"" + bullets + "\" label"), std::string::npos)
            << outcome.text;
    }
}

}  // namespace
