#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>

#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"
#include "platform/web/WebMemoryWatch.h"
#include "platform/web/WebPageProcesses.h"
#include "tests/app/ConsoleLines.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Pages that keep what they store, 1 MB at a time, for as long as they run: the engine keeps it
// in its network process, not in the page's.
const struct {
    const char* path;
    const char* page;
} FillingPages[] = {
    {"/blobs", R"PAGE(<title>Blobs</title><script>var kept = [];
function more() { for (var i = 0; i < 8; i++) kept.push(new Blob([new Uint8Array(1 << 20).fill(kept.length & 255)]));
  setTimeout(more, 0); }
more();</script>)PAGE"},
    {"/caches", R"PAGE(<title>Caches</title><script>var n = 0;
caches.open('kept').then(function (cache) {
  function more() { var puts = [];
    for (var i = 0; i < 8; i++, n++) puts.push(cache.put('/kept/' + n, new Response(new Uint8Array(1 << 20).fill(n & 255))));
    Promise.all(puts).then(more, more); }
  more(); });</script>)PAGE"},
    {"/databases", R"PAGE(<title>Databases</title><script>var n = 0;
var request = indexedDB.open('kept', 1);
request.onupgradeneeded = function () { request.result.createObjectStore('kept'); };
request.onsuccess = function () { var db = request.result;
  function more() { var step = db.transaction('kept', 'readwrite');
    for (var i = 0; i < 8; i++, n++) step.objectStore('kept').put(new Uint8Array(1 << 20).fill(n & 255), n);
    step.oncomplete = more; step.onerror = more; step.onabort = more; }
  more(); };</script>)PAGE"},
};

std::vector<std::string> HelperLinesStarting(apptest::ConsoleLines& console, const std::string& start) {
    std::vector<std::string> found;
    for (const auto& line : console.Lines())
        if (line.rfind(start, 0) == 0) found.push_back(line);
    return found;
}

// A web view in a window, and another whose screen is not shown, over pages of a loopback
// server. The helper limit is set low to keep the test quick and lean.
class WebHelperMemoryTest : public ::testing::Test {
  protected:
    static constexpr std::size_t Limit = std::size_t{192} << 20;

    void SetUp() override {
        WebMemoryWatch::SetHelperLimit(Limit);
        server.SetResponder([](const testsupport::RecordedRequest& request) {
            for (const auto& filling : FillingPages)
                if (request.Path == filling.path)
                    return testsupport::CannedReply(200, filling.page, "text/html", 0,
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
        hidden = std::make_shared<UIWebView>(CGRect(0, 0, 320, 480));
        hidden->LoadFinished += [this](const auto&) { ++hiddenFinished; };
        hidden->LoadError += [this](const auto&, const NSError& error) { hiddenFailures.push_back(error); };
    }
    void TearDown() override { WebMemoryWatch::SetHelperLimit(WebMemoryWatch::DefaultHelperLimitBytes); }

    static void Load(UIWebView& view, const std::string& address) {
        view.LoadRequest(NSUrlRequest(NSUrl::FromString(address)));
    }
    bool RunUntil(const std::function<bool()>& done) { return env.Loop().RunUntil(done, 30s); }

    testsupport::TestEnvironment env;
    // The network process the engine starts anew after an end may connect a while before it
    // asks, on a machine short of time: a connection is not closed for silence so soon.
    testsupport::LoopbackServer server{8, std::chrono::seconds(10)};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<UIWebView> hidden;
    int finished = 0;
    int hiddenFinished = 0;
    std::vector<NSError> failures;
    std::vector<NSError> hiddenFailures;
};

// Whatever kind of storage a page fills, the network process that keeps it ends near its limit,
// with the page's own process: the page on screen is failed with the cause, the page of a
// screen not shown is not, and the next page loads in the processes the engine starts anew.
TEST_F(WebHelperMemoryTest, APageFillingTheNetworkProcessIsFailedNearItsLimit) {
    for (const auto& filling : FillingPages) {
        SCOPED_TRACE(filling.path);
        Load(*hidden, server.Url("/page"));
        ASSERT_TRUE(RunUntil([&] { return hiddenFinished == 1; }));
        apptest::ConsoleLines console;
        failures.clear();
        Load(*webView, server.Url(filling.path));
        ASSERT_TRUE(RunUntil([&] { return !failures.empty(); }));
        EXPECT_EQ(failures.back().LocalizedDescription,
                  "The engine's network process ran out of memory (" + server.Url(filling.path) + ")");
        const auto ended =
            HelperLinesStarting(console, "The engine's network process went over its memory limit (");
        ASSERT_EQ(ended.size(), 1u);
        const auto megabytes = std::stoul(ended.front().substr(ended.front().find('(') + 1));
        EXPECT_LT(megabytes, 2 * (Limit >> 20)) << ended.front();
        EXPECT_TRUE(hiddenFailures.empty());

        finished = 0;
        hiddenFinished = 0;
        Load(*webView, server.Url("/page"));
        ASSERT_TRUE(RunUntil([&] { return finished == 1; }));
        EXPECT_EQ(webView->EvaluateJavascript("document.title"), "Page");
        EXPECT_EQ(HelperLinesStarting(console, "The engine's network process went over").size(), 1u);
    }
}

// The processes together have a limit as well, below the sum of each one's: the largest goes
// when they pass it, and the page on screen is failed for it.
TEST_F(WebHelperMemoryTest, TheEnginesProcessesTogetherStayUnderTheirLimit) {
    constexpr std::size_t total = std::size_t{448} << 20;
    WebMemoryWatch::SetHelperLimit(WebMemoryWatch::DefaultHelperLimitBytes);
    WebMemoryWatch::SetTotalLimit(total);
    struct Restore {
        ~Restore() { WebMemoryWatch::SetTotalLimit(WebMemoryWatch::DefaultTotalLimitBytes); }
    } restore;
    apptest::ConsoleLines console;
    Load(*webView, server.Url("/blobs"));
    ASSERT_TRUE(RunUntil([&] { return !failures.empty(); }));
    EXPECT_NE(failures.back().LocalizedDescription.find(" ran out of memory (" + server.Url("/blobs") + ")"),
              std::string::npos)
        << failures.back().LocalizedDescription;
    const auto ended =
        HelperLinesStarting(console, "The engine's processes went over their memory limit together (");
    ASSERT_EQ(ended.size(), 1u);
    const auto megabytes = std::stoul(ended.front().substr(ended.front().find('(') + 1));
    EXPECT_LT(megabytes, 2 * (total >> 20)) << ended.front();
    Load(*webView, server.Url("/page"));
    ASSERT_TRUE(RunUntil([&] { return finished == 1; }));
}

}  // namespace
