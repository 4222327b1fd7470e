#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/UIViewController.h"
#include "platform/web/WebPageDialogs.h"
#include "tests/app/ConsoleLines.h"
#include "tests/app/WebScreenTest.h"
#include "tests/hostilepages/FormPageTest.h"
#include "tests/support/LoopbackServer.h"
#include "web/ZerakUIViewController.h"

namespace {

using namespace std::chrono_literals;

testsupport::CannedReply TrapPage(std::string body) {
    return testsupport::CannedReply(200, std::move(body), "text/html; charset=utf-8", 0,
                                    {{"Connection", "close"}});
}

// A page that reloads itself after three dialogs: each reload is a new document.
const char* SelfReloadingPage = R"(<html><head><title>Reloads</title></head><body style="margin-top: 120px">
<script>var n = +(sessionStorage.n || 0); sessionStorage.n = n + 1;
alert('r' + n + 'a'); alert('r' + n + 'b'); alert('r' + n + 'c'); location.reload();</script></body></html>)";
// One that goes to itself after two.
const char* SelfReturningPage = R"(<html><head><title>Returns</title></head><body style="margin-top: 120px">
<script>var n = +(sessionStorage.n || 0); sessionStorage.n = n + 1;
alert('s' + n + 'a'); alert('s' + n + 'b'); location.href = location.href;</script></body></html>)";
// A form whose check alerts every missing field, with a delete button that asks first and a
// field whose change asks for a note.
const char* BurstCheckingForm =
    R"PAGE(<html><head><title>Checks</title></head><body style="margin-top: 120px">
<button onclick="['Name', 'Date', 'Days', 'Reason'].forEach(function (f) { alert(f + ' is missing'); })">Check</button>
<button onclick="document.title = 'delete ' + confirm('Delete this form?')">Delete</button>
<input name="days" onchange="document.title = 'note ' + prompt('A note?', 'none')">
<p id="out"></p><script>
function later() { setTimeout(function () { document.title = 'asked ' + prompt('Please re-enter your sign-in password'); }, 0); }
</script></body></html>)PAGE";
// A page of another origin on the company's host, and one of the company's own, each asking.
const char* LateAskingPage = R"(<html><head><title>Asks</title></head><body><script>
setTimeout(function () { alert('Your session has expired'); }, 0);</script></body></html>)";

// A page that makes a blob document and goes to it, where it asks as the page above does (the
// engine refuses to go to a data: document at the top).
const char* BlobMakingPage = R"(<html><body><script>
var page = '<html><body><script>setTimeout(function () { alert("Your session has expired"); }, 0);</' + 'script></body></html>';
location = URL.createObjectURL(new Blob([page], {type: 'text/html'}));</script></body></html>)";

class DialogTrapTest : public hostiletest::FormPageTest {
  protected:
    DialogTrapTest() {
        const std::string other = otherPort.Url("/asks");
        pages.SetResponder([other](const testsupport::RecordedRequest& request) {
            if (request.Path == "/web/forms/reloads") return TrapPage(SelfReloadingPage);
            if (request.Path == "/web/forms/returns") return TrapPage(SelfReturningPage);
            if (request.Path == "/web/forms/checks") return TrapPage(BurstCheckingForm);
            if (request.Path == "/web/forms/asks") return TrapPage(LateAskingPage);
            if (request.Path == "/web/forms/blob") return TrapPage(BlobMakingPage);
            return TrapPage("<title>Form</title><p style=\"margin-top: 120px\"><a href=\"" + other +
                            "\">Elsewhere</a></p>");
        });
        otherPort.SetResponder([](const testsupport::RecordedRequest&) { return TrapPage(LateAskingPage); });
    }

    long Count(const std::string& line) {
        const auto lines = console.Lines();
        return std::count(lines.begin(), lines.end(), line);
    }
    void WaitForAlert(const std::string& message) {
        WaitFor([&] { return !driver().Alerts().empty(); }, "the alert " + message);
        ASSERT_EQ(AlertMessages(), (std::vector<std::string>{message}));
    }

    // Another origin on the company's host: the same address but for the port.
    testsupport::LoopbackServer otherPort{8, std::chrono::seconds(1)};
    apptest::ConsoleLines console;
};

// Each new document the page starts itself continues the run of its dialogs: after three, the
// rest are answered at once and the person can leave.
TEST_F(DialogTrapTest, APageThatStartsItsOwnNextDocumentBetweenDialogsCannotHoldThePerson) {
    const struct {
        const char* path;
        std::vector<std::string> shown;
    } cases[] = {
        {"forms/reloads", {"r0a", "r0b", "r0c"}},
        {"forms/returns", {"s0a", "s0b", "s1a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto form = OpenForm(c.path);
        for (const auto& message : c.shown) {
            WaitForAlert(message);
            driver().ChooseButton("OK");
        }
        const std::string refused =
            "The page opened dialog after dialog; its further dialogs are answered as "
            "cancelled: " +
            pages.Url("/web/" + std::string(c.path));
        WaitFor([&] { return Count(refused) == 1; }, "the refusal");
        driver().Settle();
        EXPECT_TRUE(driver().Alerts().empty());
        driver().GoBack();
        WaitFor([&] { return navigation->TopViewController() != form; }, "the form to close");
        Advance(1s);
    }
}

// A person's tap or typing on the page ends the refusal that a burst of dialogs earned.
TEST_F(DialogTrapTest, APersonsActionOnThePageGetsItsDialogAfterABurstWasCutOff) {
    auto form = OpenForm("forms/checks");
    WaitForLoads(1);
    const std::string refused =
        "The page opened dialog after dialog; its further dialogs are answered as "
        "cancelled: " +
        pages.Url("/web/forms/checks");
    const struct {
        const char* action;
        const char* dialog;
        const char* answer;
        const char* title;
    } cases[] = {
        {"tap", "Delete this form?", "OK", "delete true"},
        {"type", "A note?", "OK", "note none"},
    };
    long refusals = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        driver().Tap("Check");
        for (const char* field : {"Name", "Date", "Days"}) {
            WaitForAlert(std::string(field) + " is missing");
            driver().ChooseButton("OK");
        }
        WaitFor([&] { return Count(refused) == refusals + 1; }, "the fourth alert's refusal");
        ++refusals;
        driver().Settle();
        ASSERT_TRUE(driver().Alerts().empty());
        if (c.action == std::string("tap")) {
            driver().Tap("Delete");
        } else {
            driver().Type("days", "4");
        }
        WaitForAlert(c.dialog);
        driver().ChooseButton(c.answer);
        WaitFor([&] { return Js(form, "document.title") == c.title; }, "the page to take the answer");
    }
}

// The company's own pages ask under its host; a page of any other origin, the same host on
// another port included, asks under its whole origin.
TEST_F(DialogTrapTest, ADialogOfAnotherOriginIsTitledWithThatWholeOrigin) {
    OpenForm("forms/asks");
    WaitForAlert("Your session has expired");
    EXPECT_EQ(driver().Alerts().front().Title, "127.0.0.1");
    driver().ChooseButton("OK");
    auto form = OpenForm("forms/form");
    WaitForLoads(2);
    TapPage("Elsewhere");
    WaitForAlert("Your session has expired");
    EXPECT_EQ(driver().Alerts().front().Title, "http://127.0.0.1:" + std::to_string(otherPort.Port()));
    driver().ChooseButton("OK");
}

// A document of no address of a site's own speaks under the site that made it, and one the
// company's page made under the company's host.
TEST_F(DialogTrapTest, ADocumentWithoutASiteOfItsOwnIsTitledWithItsMakersSite) {
    const std::string other = "http://127.0.0.1:" + std::to_string(otherPort.Port());
    otherPort.SetResponder([](const testsupport::RecordedRequest&) { return TrapPage(BlobMakingPage); });
    pages.SetResponder([&](const testsupport::RecordedRequest& request) {
        if (request.Path == "/web/forms/blob") return TrapPage(BlobMakingPage);
        return TrapPage("<title>Form</title><p style=\"margin-top: 120px\"><a href=\"" +
                        otherPort.Url(request.Path.substr(request.Path.rfind('/'))) + "\">Elsewhere</a></p>");
    });
    const struct {
        const char* path;
        bool follow;
        std::string title;
    } cases[] = {
        {"forms/blob", false, "127.0.0.1"},
        {"forms/to/blob", true, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const int loads = finished + failed;
        auto form = OpenForm(c.path);
        if (c.follow) {
            WaitForLoads(loads + 1);
            TapPage("Elsewhere");
        }
        WaitForAlert("Your session has expired");
        EXPECT_EQ(driver().Alerts().front().Title, c.title);
        driver().ChooseButton("OK");
        navigation->PopViewController(false);
        driver().Settle();
    }
}

// A page whose screen the person has left asks nothing over the screens on top; shown again, it
// asks as before.
TEST_F(DialogTrapTest, APageOffScreenHasItsDialogsAnsweredAsCancelled) {
    auto form = OpenForm("forms/checks");
    WaitForLoads(1);
    navigation->PushViewController(std::make_shared<platform::UIViewController>(), false);
    driver().Settle();
    Js(form, "later()");
    WaitFor([&] { return Js(form, "document.title") == "asked null"; }, "the page's answer");
    EXPECT_TRUE(driver().Alerts().empty());
    EXPECT_EQ(Count("Answered a page dialog as cancelled: the page is not on screen: " +
                    pages.Url("/web/forms/checks")),
              1);
    driver().GoBack();
    Advance(1s);
    Js(form, "later()");
    WaitForAlert("Please re-enter your sign-in password");
    driver().ChooseButton("Cancel");
}

}  // namespace
