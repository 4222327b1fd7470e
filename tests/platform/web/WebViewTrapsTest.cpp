#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>

#include "platform/ui/UIDriver.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"
#include "platform/web/WebMemoryWatch.h"
#include "platform/web/WebPageProcesses.h"
#include "platform/web/WebResourceWatch.h"
#include "tests/app/ConsoleLines.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ProcessIds.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WebProcesses.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// The console lines written while it lives that start with `start`.
std::vector<std::string> ConsoleLinesStarting(apptest::ConsoleLines& console, const std::string& start) {
    std::vector<std::string> found;
    for (const auto& line : console.Lines())
        if (line.rfind(start, 0) == 0) found.push_back(line);
    return found;
}

// A page that greets twice as it loads: its load waits for both answers.
const char* GreetingTwicePage =
    "<title>Greets</title><script>alert('one'); alert('two'); document.title = 'Greeted';</script>";

// A page that asks for 4 GB in one script, which holds the page's thread all the while.
const char* GreedyPage = R"PAGE(<title>Greedy</title><script>var kept = [];
onload = function () { for (var i = 0; i < 64; i++) kept.push(new Uint8Array(64 << 20).fill(1)); };
</script>)PAGE";

// A page longer than the printout: 20,010 lines of text, then 2,005 links.
const char* EndlessPage = R"PAGE(<title>Endless</title><body><script>
for (var i = 0; i < 20010; i++) { var p = document.createElement('p'); p.textContent = 'Line ' + i; document.body.appendChild(p); }
for (var j = 0; j < 2005; j++) { var a = document.createElement('a'); a.href = '#' + j; a.textContent = 'Link ' + j; document.body.appendChild(a); }
</script></body>)PAGE";

// A page that asks again as soon as each answer has come, for ever (HELD/ stands for the
// server that answers it).
const char* ChainingPage = R"PAGE(<title>Chain</title><script>var links = 0;
function chain() { links++; fetch('HELD/link', {mode: 'no-cors'}).then(function (r) { return r.text(); }).then(chain); }
onload = chain;</script>)PAGE";

// A web view in a window over pages of a loopback server, counting its load events.
class WebViewTrapsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        held.HoldReplies(true);
        server.SetResponder([this](const testsupport::RecordedRequest& request) {
            if (request.Path == "/secret")
                return testsupport::CannedReply(
                    401, "<p>Who are you?</p>", "text/html", 0,
                    {{"Connection", "close"}, {"WWW-Authenticate", "Basic realm=\"HR\""}});
            if (request.Path == "/greedy")
                return testsupport::CannedReply(200, GreedyPage, "text/html", 0, {{"Connection", "close"}});
            if (request.Path == "/endless")
                return testsupport::CannedReply(200, EndlessPage, "text/html", 0, {{"Connection", "close"}});
            if (request.Path == "/chained") {
                std::string page = ChainingPage;
                page.replace(page.find("HELD/"), 5, held.Url("/"));
                return testsupport::CannedReply(200, page, "text/html", 0, {{"Connection", "close"}});
            }
            if (request.Path == "/greets")
                return testsupport::CannedReply(200, GreetingTwicePage, "text/html", 0,
                                                {{"Connection", "close"}});
            return testsupport::CannedReply(200, "<title>Page</title><p>A page</p>", "text/html", 0,
                                            {{"Connection", "close"}});
        });
        window = std::make_shared<UIWindow>(UIScreen::MainScreen()->Bounds());
        window->MakeKeyAndVisible();
        webView = std::make_shared<UIWebView>(CGRect(0, 0, 320, 480));
        window->AddSubview(webView);
        webView->LoadFinished += [this](const auto&) { ++finished; };
        webView->LoadError += [this](const auto&, const NSError& error) { failures.push_back(error); };
    }

    void Load(const std::string& address) { webView->LoadRequest(NSUrlRequest(NSUrl::FromString(address))); }
    bool RunUntil(const std::function<bool()>& done) { return env.Loop().RunUntil(done, 30s); }

    testsupport::TestEnvironment env;
    // A server whose replies wait until the test releases them.
    testsupport::LoopbackServer held{4, std::chrono::seconds(1)};
    testsupport::LoopbackServer server{8, std::chrono::seconds(1)};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIWebView> webView;
    int finished = 0;
    std::vector<NSError> failures;
};

// Every failed load says its cause on the console; a load the engine blocks itself (a port it
// refuses, which it would show as an empty page) is a failed load like any other.
TEST_F(WebViewTrapsTest, EveryFailedLoadNamesItsCauseOnTheConsole) {
    const testsupport::RefusingPort refusing;
    const std::string refused = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/x";
    const struct {
        std::string address;
        std::string line;
    } cases[] = {
        {refused,
         "The page failed to load: Could not connect to 127.0.0.1: Connection refused (" + refused + ")"},
        {server.Url("/secret"),
         "The page failed to load: The server answered 401 Unauthorized for " + server.Url("/secret")},
        {"mailto:someone@example.com",
         "The page failed to load: The URL can\u2019t be shown (mailto:someone@example.com)"},
        {"http://127.0.0.1:1/x",
         "The page failed to load: The engine blocked the load of http://127.0.0.1:1/x"},
    };
    apptest::ConsoleLines console;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const auto before = failures.size();
        Load(c.address);
        ASSERT_TRUE(RunUntil([&] { return failures.size() > before; }));
        const auto lines = ConsoleLinesStarting(console, "The page failed to load: ");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line);
        env.Loop().RunUntil([] { return false; }, 100ms);
    }
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(ConsoleLinesStarting(console, "The page failed to load: ").size(), std::size(cases));
}

// A dialog on screen is what the person must answer: a page held by it, even in the middle of
// its load, is not waited for.
TEST_F(WebViewTrapsTest, APageHeldByADialogDuringItsLoadIsNotAwaited) {
    UIDriver driver(env.Env());
    Load(server.Url("/greets"));
    for (const char* message : {"one", "two"}) {
        SCOPED_TRACE(message);
        ASSERT_TRUE(RunUntil([&] { return !driver.Alerts().empty(); }));
        EXPECT_EQ(driver.Alerts().front().Message, message);
        EXPECT_TRUE(webView->IsLoading());
        EXPECT_EQ(webView->PageLoading(), false);
        driver.ChooseButton("OK");
    }
    ASSERT_TRUE(RunUntil([&] { return finished == 1; }));
    EXPECT_EQ(webView->EvaluateJavascript("document.title"), "Greeted");
}

// The memory limit holds against a page that takes memory in one long script: its process
// ends near the limit, checked from outside it every few milliseconds, far from the 4 GB it
// asked for. (The limit is set low here to keep the test quick.)
TEST_F(WebViewTrapsTest, APageAskingForFourGigabytesInOneScriptLosesItsProcessNearTheLimit) {
    constexpr std::size_t limit = std::size_t{256} << 20;
    struct LowLimit {
        LowLimit() { WebMemoryWatch::SetLimit(limit); }
        ~LowLimit() { WebMemoryWatch::SetLimit(WebMemoryWatch::DefaultLimitBytes); }
    } lowLimit;
    apptest::ConsoleLines console;
    Load(server.Url("/greedy"));
    ASSERT_TRUE(RunUntil([&] { return !failures.empty(); }));
    EXPECT_NE(failures.back().LocalizedDescription.find("ran out of memory"), std::string::npos)
        << failures.back().LocalizedDescription;
    // What the process held when it was found over the limit: a step of the page's allocation
    // beyond it at most.
    const auto ended = ConsoleLinesStarting(console, "The page's process went over its memory limit (");
    ASSERT_EQ(ended.size(), 1u);
    const auto megabytes = std::stoul(ended.front().substr(ended.front().find('(') + 1));
    EXPECT_LT(megabytes, 2 * (limit >> 20)) << ended.front();
    // The largest of the processes this program started and saw end, this page's among them.
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss, 2L << 20) << "kB";
}

// A page process that ended otherwise (here killed from outside) is not ended again by the
// memory watch: another process that took its id before the list is read again, over the
// limit, is not the engine's and keeps running.
TEST_F(WebViewTrapsTest, TheMemoryLimitSparesAProcessThatTookTheIdOfAnEndedPageProcess) {
    Load(server.Url("/page"));
    ASSERT_TRUE(RunUntil([&] { return finished == 1; }));
    // The watch has listed the page's process.
    auto checks = WebMemoryWatch::Checks();
    ASSERT_TRUE(RunUntil([&] { return WebMemoryWatch::Checks() > checks + 1; }));
    const auto ended = platform::WebPageProcesses();
    ASSERT_FALSE(ended.empty());
    ASSERT_EQ(testsupport::KillWebProcesses(), static_cast<int>(ended.size()));
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(ended.begin(), ended.end(), [](pid_t pid) { return kill(pid, 0) != 0; });
    }));
    // The kernel hands the id on to a process of ours that sleeps.
    const pid_t impostor = testsupport::ProcessWithId(ended.front());
    if (impostor < 0) GTEST_SKIP() << "this system lets no process choose the next process id";
    struct Reap {
        pid_t pid;
        ~Reap() {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } reap{impostor};
    struct LowLimit {
        LowLimit() { WebMemoryWatch::SetLimit(1); }
        ~LowLimit() { WebMemoryWatch::SetLimit(WebMemoryWatch::DefaultLimitBytes); }
    } lowLimit;
    apptest::ConsoleLines console;
    checks = WebMemoryWatch::Checks();
    ASSERT_TRUE(RunUntil([&] { return WebMemoryWatch::Checks() > checks + 2; }));
    EXPECT_EQ(waitpid(impostor, nullptr, WNOHANG), 0) << "the process that took the id was ended";
    EXPECT_TRUE(ConsoleLinesStarting(console, "The page's process went over its memory limit").empty());
}

// A page that asks again as each answer comes is waited for a few requests deep, not for ever:
// its load's requests and what it asks in answer to them, then the chain is its own.
TEST_F(WebViewTrapsTest, ARequestChainIsAwaitedOnlyAFewRequestsDeep) {
    Load(server.Url("/chained"));
    ASSERT_TRUE(RunUntil([&] { return held.RequestCount() == 1; }));
    EXPECT_EQ(webView->PageLoading(), true);
    for (std::size_t answered = 1; answered <= WebResourceWatch::MaxFollowers + 1; ++answered) {
        held.Release();
        ASSERT_TRUE(RunUntil([&] { return held.RequestCount() > answered; }));
    }
    // The chain goes on, its next answer held; the page no longer counts as loading.
    EXPECT_TRUE(RunUntil([&] { return webView->PageLoading() == false; }));
    EXPECT_EQ(webView->EvaluateJavascript("links"), std::to_string(WebResourceWatch::MaxFollowers + 2));
}

// The printout of a page longer than its bounds says what it left out, as a long text does.
TEST_F(WebViewTrapsTest, ThePrintoutOfAnEndlessPageSaysWhatItLeftOut) {
    Load(server.Url("/endless"));
    ASSERT_TRUE(RunUntil([&] { return finished == 1; }));
    UIDriver driver(env.Env());
    const auto screen = driver.DescribeScreen();
    EXPECT_NE(screen.find("  text \"Line 19999\"\n  (+"), std::string::npos);
    EXPECT_EQ(screen.find("\"Line 20000\""), std::string::npos);
    const auto mark = screen.find(" text lines left out)\n");
    ASSERT_NE(mark, std::string::npos);
    const auto count = screen.substr(screen.rfind("(+", mark) + 2, mark - screen.rfind("(+", mark) - 2);
    EXPECT_GE(std::stoul(count), 10u) << count;
    EXPECT_NE(screen.find("  link \"Link 1999\"\n  (+5 links, buttons and fields left out)\n"),
              std::string::npos);
}

}  // namespace
