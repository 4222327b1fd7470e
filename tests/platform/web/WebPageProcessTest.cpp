#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"
#include "platform/web/LeavingPages.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebPageProcess.h"
#include "tests/app/ConsoleLines.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// A page that spins in slices shorter than the evaluation limit, once started. Each slice
// first asks the server for /slice and waits for the answer, so the test knows when a slice
// begins.
const char* SlicingPage = R"PAGE(<html><head><title>Slices</title></head><body><script>
function slice() {
  var x = new XMLHttpRequest(); x.open('GET', '/slice', false); x.send();
  var t = Date.now(); while (Date.now() - t < 8000) {} setTimeout(slice, 0);
}
function start() { setTimeout(slice, 0); }</script></body></html>)PAGE";

// A page that holds its process as it is left.
const char* HoldingOnLeavePage = R"PAGE(<html><head><title>Leaving</title></head><body>
<script>addEventListener('pagehide', function () { for (;;) {} });</script></body></html>)PAGE";

class WebPageProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.SetResponder([](const testsupport::RecordedRequest& request) {
            if (request.Path == "/slices")
                return testsupport::CannedReply(200, SlicingPage, "text/html", 0, {{"Connection", "close"}});
            if (request.Path == "/holding")
                return testsupport::CannedReply(200, HoldingOnLeavePage, "text/html", 0,
                                                {{"Connection", "close"}});
            return testsupport::CannedReply(200, "<title>" + request.Path + "</title><p>A page</p>",
                                            "text/html", 0, {{"Connection", "close"}});
        });
    }
    std::shared_ptr<UIWebView> OpenPage(const std::string& path) {
        auto webView = std::make_shared<UIWebView>(CGRect(0, 0, 320, 480));
        window->AddSubview(webView);
        webView->LoadRequest(NSUrlRequest(NSUrl::FromString(server.Url(path))));
        EXPECT_TRUE(env.Loop().RunUntil(
            [&] { return webView->DocumentAddress() == server.Url(path) && webView->PageLoading() == false; },
            30s));
        return webView;
    }
    bool Said(const std::string& start) {
        const auto lines = console.Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& line) { return line.rfind(start, 0) == 0; });
    }
    std::shared_ptr<UIWindow> NewWindow() {
        auto made = std::make_shared<UIWindow>(UIScreen::MainScreen()->Bounds());
        made->MakeKeyAndVisible();
        return made;
    }

    apptest::ConsoleLines console;
    testsupport::LoopbackServer server{8, std::chrono::seconds(1)};
    testsupport::TestEnvironment env;
    std::shared_ptr<UIWindow> window = NewWindow();
};

// A page left as its environment ends is heard out first: its watch does not run on while no one
// reads the engine's answers, to end a sound process once the next environment listens again.
// One that holds its process as it goes is still named and ended, within the environment.
TEST_F(WebPageProcessTest, APageLeftAsTheEnvironmentEndsIsHeardOutBeforeItGoes) {
    const struct {
        const char* path;
        bool ended;
    } cases[] = {{"/left", false}, {"/holding", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        env.Env().Service<WebEngine>().SetUnresponsiveLimit(300ms);
        OpenPage(c.path)->RemoveFromSuperview();
        ASSERT_TRUE(LeavingPages::Pending());
        window.reset();
        env.Restart();
        EXPECT_FALSE(LeavingPages::Pending());
        EXPECT_EQ(Said("The page's process stopped answering and was ended: " + server.Url(c.path)), c.ended);
        window = NewWindow();
        auto next = OpenPage("/next");
        EXPECT_EQ(next->EvaluateJavascript("document.title"), "/next");
        EXPECT_FALSE(Said("The page's process stopped answering and was ended: " + server.Url("/next")));
        next->RemoveFromSuperview();
        next.reset();
        env.Loop().RunUntil([] { return !LeavingPages::Pending(); }, 30s);
    }
}

// The process the views share has one owner, whose state follows its life: the page that stops
// answering is probed and its process ended, the views hear of the end (the page to blame
// fails, a view off screen keeps the page it lost), and the next document runs in a new one.
TEST_F(WebPageProcessTest, TheSharedProcessIsProbedEndedAndRunsAgainWithTheNextDocument) {
    auto& engine = env.Env().Service<WebEngine>();
    // Slices far longer than the probe takes: a machine short of time still reads within one.
    engine.SetEvaluationLimit(10s);
    engine.SetUnresponsiveLimit(300ms);
    auto& process = WebPageProcess::Shared();
    auto earlier = OpenPage("/earlier");
    earlier->RemoveFromSuperview();
    auto spinning = OpenPage("/slices");
    std::vector<std::string> failures;
    spinning->LoadError +=
        [&](const auto&, const NSError& error) { failures.push_back(error.LocalizedDescription); };
    earlier->LoadError +=
        [&](const auto&, const NSError& error) { failures.push_back(error.LocalizedDescription); };
    EXPECT_EQ(process.Current(), WebPageProcess::State::Running);
    spinning->EvaluateJavascript("start()");
    ASSERT_TRUE(env.Loop().RunUntil(
        [&] {
            const auto requests = server.Requests();
            return std::any_of(requests.begin(), requests.end(),
                               [](const auto& request) { return request.Path == "/slice"; });
        },
        30s));
    // Read as a slice begins: the read is probed, and the process ended while it waits.
    EXPECT_EQ(spinning->EvaluateJavascript("document.title"), "");
    ASSERT_TRUE(env.Loop().RunUntil([&] { return !failures.empty(); }, 30s));
    env.Loop().RunUntil([] { return false; }, 100ms);
    EXPECT_TRUE(Said("The page's process stopped answering and was ended: " + server.Url("/slices")));
    EXPECT_EQ(failures, (std::vector<std::string>{"The page's process stopped answering and was ended (" +
                                                  server.Url("/slices") + ")"}));
    EXPECT_EQ(process.Current(), WebPageProcess::State::Ended);
    EXPECT_FALSE(process.Watched());
    EXPECT_EQ(spinning->PageLoading(), false);
    // The view off screen lost its page through no fault of its own: shown again, it loads it.
    window->AddSubview(earlier);
    // Until its load is over: a document just committed may not have parsed its title yet.
    ASSERT_TRUE(env.Loop().RunUntil(
        [&] { return earlier->DocumentAddress() == server.Url("/earlier") && earlier->PageLoading() == false; },
        30s));
    EXPECT_TRUE(Said("The page's process had ended: the page is loaded again, and what it held is gone: " +
                     server.Url("/earlier")));
    EXPECT_EQ(process.Current(), WebPageProcess::State::Running);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(earlier->EvaluateJavascript("document.title"), "/earlier");
}

}  // namespace
