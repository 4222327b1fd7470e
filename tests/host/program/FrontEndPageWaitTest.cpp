#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "host/program/FrontEnd.h"
#include "platform/core/NSObject.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"
#include "platform/web/WebEngine.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// A page that lives on: an image whose body never comes (its load never ends), a stream that
// never ends, and a chain of requests, each sent when the one before has answered (HELD/
// stands for a server that never answers).
const char* LivePage = R"PAGE(<html><head><title>Live</title></head><body>
<p id="out">Idle</p><img src="HELD/never.png">
<button onclick="document.getElementById('out').textContent = 'Touched'">Touch</button>
<script>new EventSource('HELD/events');
function chain() { fetch('/chain').then(function (r) { return r.text(); }).then(function () { setTimeout(chain, 50); }); }
chain();</script></body></html>)PAGE";

// A page that spins in slices shorter than the evaluation limit, once started. Each slice
// first asks the server for /chain and waits for the answer, so the test knows when a slice
// begins.
const char* SlicingPage = R"PAGE(<html><head><title>Slices</title></head><body><script>
function slice() {
  var x = new XMLHttpRequest(); x.open('GET', '/chain?slice', false); x.send();
  var t = Date.now(); while (Date.now() - t < 8000) {} setTimeout(slice, 0);
}
function start() { setTimeout(slice, 0); }</script></body></html>)PAGE";

// A page to work: a button whose click shows at once, one whose click shows in the page's next
// task, a field, a link to another page, and enough height to scroll.
const char* WorkPage = R"PAGE(<html><head><title>Work</title></head><body>
<p id="out">Idle</p><p id="later">Not yet</p>
<button onclick="document.getElementById('out').textContent = 'Pressed'">Press</button>
<button onclick="setTimeout(function () { document.getElementById('later').textContent = 'Later'; }, 0)">Soon</button>
<input name="who"><a href="/next">Next</a><div style="height: 3000px"></div></body></html>)PAGE";

const char* PasswordPage = R"PAGE(<html><head><title>Sign in</title></head><body>
<input name="who"><input type="password" name="pw"></body></html>)PAGE";

struct LivePageDelegate : UIApplicationDelegate {
    std::shared_ptr<UIWindow> window;
    bool FinishedLaunching(UIApplication&, const std::optional<Dictionary>&) override {
        window = std::make_shared<UIWindow>(UIScreen::MainScreen()->Bounds());
        window->SetRootViewController(std::make_shared<UIViewController>());
        window->MakeKeyAndVisible();
        return true;
    }
};

class FrontEndPageWaitTest : public testing::Test {
  protected:
    void SetUp() override {
        held.HoldReplies(true);
        const std::string page = [&] {
            std::string text = LivePage;
            for (auto at = text.find("HELD/"); at != std::string::npos; at = text.find("HELD/"))
                text.replace(at, 5, held.Url("/"));
            return text;
        }();
        server.SetResponder([page](const testsupport::RecordedRequest& request) {
            if (request.Path == "/slices")
                return testsupport::CannedReply(200, SlicingPage, "text/html; charset=utf-8", 0,
                                                {{"Connection", "close"}});
            if (request.Path == "/work")
                return testsupport::CannedReply(200, WorkPage, "text/html; charset=utf-8", 0,
                                                {{"Connection", "close"}});
            if (request.Path == "/next")
                return testsupport::CannedReply(200, "<title>Next</title><p>Next page</p>",
                                                "text/html; charset=utf-8", 0, {{"Connection", "close"}});
            if (request.Path == "/password")
                return testsupport::CannedReply(200, PasswordPage, "text/html; charset=utf-8", 0,
                                                {{"Connection", "close"}});
            if (request.Path == "/chain")
                return testsupport::CannedReply(200, "ok", "text/plain", 0, {{"Connection", "close"}});
            return testsupport::CannedReply(200, page, "text/html; charset=utf-8", 0,
                                            {{"Connection", "close"}});
        });
        ClassRegistry::Register("LivePageDelegate", [] { return std::make_shared<LivePageDelegate>(); });
        UIApplication::Launch({"hrclient"}, "", "LivePageDelegate");
        // Long enough that a command that waited for the page could not pass for one that did not.
        frontEnd = std::make_unique<host::FrontEnd>(test.Env(), host::FrontEnd::Options{.pageTimeout = 20s},
                                                    [] { return false; });
        webView = std::make_shared<UIWebView>(CGRect(0, 0, 320, 480));
        UIApplication::SharedApplication()->KeyWindow()->AddSubview(webView);
    }
    void TearDown() override { webView->RemoveFromSuperview(); }
    static bool Has(const std::string& screen, const std::string& part) {
        return screen.find(part) != std::string::npos;
    }

    testsupport::TestEnvironment test;
    testsupport::LoopbackServer held{4, std::chrono::seconds(1)};
    testsupport::LoopbackServer server{8, std::chrono::seconds(1)};
    std::unique_ptr<host::FrontEnd> frontEnd;
    std::shared_ptr<UIWebView> webView;
};

// A command waits for what it starts, not for the streams and requests the page had under way:
// on a live page it prints at once, and says what the page is still loading.
TEST_F(FrontEndPageWaitTest, ACommandOnALivePageDoesNotWaitForWhatThePageHadUnderWay) {
    webView->LoadRequest(NSUrlRequest(NSUrl::FromString(server.Url("/live"))));
    ASSERT_TRUE(test.Loop().RunUntil(
        [&] { return webView->DocumentAddress() == server.Url("/live") && held.RequestCount() >= 2; }, 30s));
    const struct {
        const char* command;
        const char* shows;
    } steps[] = {{"wait 1", "text \"Idle\""}, {"tap Touch", "text \"Touched\""}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        const auto screen = frontEnd->Perform(step.command).text;
        // The wait ended with the command's own work: the page had settled for it, which a wait
        // cut at its bound (the page's own loads still counted) would not have seen.
        EXPECT_EQ(webView->PageLoading(), false);
        EXPECT_TRUE(Has(screen, step.shows)) << screen;
        EXPECT_TRUE(Has(screen, "web view \"" + server.Url("/live") + "\" (loading)\n")) << screen;
        EXPECT_TRUE(Has(screen, "loading \"" + held.Url("/never.png") + "\"\n")) << screen;
        EXPECT_TRUE(Has(screen, "loading \"" + held.Url("/events") + "\"\n")) << screen;
    }
}

// A page found to have stopped answering while the printout reads it: the end of its process
// (here, as on the screens, an alert) is in the screen of that command, not the next one's.
TEST_F(FrontEndPageWaitTest, TheEndOfAPageFoundSpinningShowsInTheScreenOfTheCommandThatFoundIt) {
    auto& engine = test.Env().Service<WebEngine>();
    // Slices far longer than the probe takes: a machine short of time still reads within one.
    engine.SetEvaluationLimit(10s);
    engine.SetUnresponsiveLimit(300ms);
    webView->LoadError += [](const auto&, const NSError& error) {
        std::make_shared<UIAlertView>("Ended", error.LocalizedDescription, nullptr, "OK")->Show();
    };
    webView->LoadRequest(NSUrlRequest(NSUrl::FromString(server.Url("/slices"))));
    ASSERT_TRUE(test.Loop().RunUntil([&] { return webView->PageLoading() == false; }, 30s));
    webView->EvaluateJavascript("start()");
    // Read as a slice begins: read at a chance moment, a slice that ends within the probe's
    // limit would answer it.
    ASSERT_TRUE(test.Loop().RunUntil(
        [&] {
            const auto requests = server.Requests();
            return std::any_of(requests.begin(), requests.end(),
                               [](const auto& request) { return request.Path == "/chain"; });
        },
        30s));
    const auto screen = frontEnd->Perform("wait 0").text;
    EXPECT_TRUE(Has(screen, "alert \"Ended\" message \"The page's process stopped answering and was ended (" +
                                server.Url("/slices") + ")\""))
        << screen;
}

// A page busy in long slices answers each ask only after the slice it is in: a command asks the
// page no more often than it needs. A tap reads the page once to find what it taps, taps, and
// asks for the page's next turn with its read for the screen as it taps; a swipe needs no read
// to find the page; the next command reads the page afresh.
TEST_F(FrontEndPageWaitTest, ACommandAsksThePageNoMoreOftenThanItNeeds) {
    webView->LoadRequest(NSUrlRequest(NSUrl::FromString(server.Url("/work"))));
    ASSERT_TRUE(test.Loop().RunUntil([&] { return webView->PageLoading() == false; }, 30s));
    frontEnd->Perform("wait 0");
    const struct {
        const char* command;
        std::uint64_t asks;  // 0: not counted (a load's own reports ask more)
        const char* shows;
    } steps[] = {
        {"tap Press", 3, "text \"Pressed\""}, {"tap Soon", 3, "text \"Later\""},
        {"scroll 10", 2, "scrolled to 0,10"}, {"type who bob", 3, "page field #who \"bob\""},
        {"wait 1", 1, "text \"Pressed\""},    {"tap Next", 0, "page title \"Next\""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        const auto before = webView->PageAsks();
        const auto outcome = frontEnd->Perform(step.command);
        EXPECT_FALSE(outcome.failed) << outcome.error;
        if (step.asks != 0) {
            EXPECT_EQ(webView->PageAsks() - before, step.asks);
        }
        EXPECT_TRUE(Has(outcome.text, step.shows)) << outcome.text;
    }
}

// Finding the view a swipe moves or the back button asks no page: what a page shows is neither.
TEST_F(FrontEndPageWaitTest, ASwipeOrTheBackButtonReadsNoPage) {
    webView->RemoveFromSuperview();
    auto stack = std::make_shared<UINavigationController>();
    auto root = std::make_shared<UIViewController>();
    root->SetTitle("Root");
    stack->PushViewController(root, false);
    UIApplication::SharedApplication()->KeyWindow()->SetRootViewController(stack);
    auto screen = std::make_shared<UIViewController>();
    screen->SetTitle("Page");
    auto page = std::make_shared<UIWebView>(CGRect(0, 100, 320, 300));
    screen->View()->AddSubview(page);
    stack->PushViewController(screen, false);
    page->LoadRequest(NSUrlRequest(NSUrl::FromString(server.Url("/work"))));
    ASSERT_TRUE(test.Loop().RunUntil([&] { return page->PageLoading() == false; }, 30s));
    frontEnd->Perform("wait 0");
    const struct {
        const char* command;
        std::uint64_t asks;
        const char* shows;
    } steps[] = {{"scroll 10", 2, "scrolled to 0,10"}, {"back", 0, "screen \"Root\""}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        const auto before = page->PageAsks();
        const auto outcome = frontEnd->Perform(step.command);
        EXPECT_FALSE(outcome.failed) << outcome.error;
        EXPECT_EQ(page->PageAsks() - before, step.asks);
        EXPECT_TRUE(Has(outcome.text, step.shows)) << outcome.text;
    }
}

// A page's password field keeps its secret out of the transcript, as the client's own fields do:
// typed by name, into the field being edited, or with blanks left unquoted.
using FrontEndPageTest = FrontEndPageWaitTest;
TEST_F(FrontEndPageTest, TheEchoMasksWhatIsTypedIntoAPagesPasswordField) {
    webView->LoadRequest(NSUrlRequest(NSUrl::FromString(server.Url("/password"))));
    ASSERT_TRUE(
        test.Loop().RunUntil([&] { return webView->DocumentAddress() == server.Url("/password"); }, 30s));
    frontEnd->Perform("wait 0");
    EXPECT_EQ(frontEnd->Perform("type who bob").echo, "type who bob");
    EXPECT_EQ(frontEnd->Perform("type pw hunter2").echo, "type \"pw\" •••••••");
    frontEnd->Perform("tap pw");
    // The echo a script prints before the command reads the page once, for the field being
    // edited and the field named alike.
    const auto asks = webView->PageAsks();
    EXPECT_EQ(frontEnd->Echo("type pw hunter2"), "type \"pw\" •••••••");
    EXPECT_EQ(webView->PageAsks() - asks, 1u);
    EXPECT_EQ(frontEnd->Perform("type \"a b\"").echo, "type •••");
    EXPECT_EQ(frontEnd->Perform("type s3cret two").echo, "type ••••••••••");
}

}  // namespace
