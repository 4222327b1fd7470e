#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/Console.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWebPageElement.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebPageDialogs.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WebProcesses.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Before the engine starts: what it would save into a home folder lands in one of the test's.
const std::filesystem::path& webViewTestHome = testsupport::PrivateHome();

const char* FormPage = R"(<html><head><title>Leave form</title></head><body>
<h1>Leave request</h1>
<p id="status">Days left: 3</p>
<a href="/next">Next page</a>
<a id="photo" href="hrbridge://takephoto/1">Take photo</a>
<form action="/submitted" method="get">
  <label for="days">Days</label>
  <input id="days" name="days" value="1" oninput="document.getElementById('echo').textContent = 'Asked: ' + this.value">
  <input type="password" name="pin" placeholder="PIN">
  <input type="submit" value="Send">
</form>
<p id="echo"></p>
<button onclick="document.getElementById('status').textContent = 'Saved'">Save</button>
<button disabled>Locked</button>
<script>function setName(name) { document.title = name; return 'set ' + name; }</script>
</body></html>)";

// A page's dialogs, each writing what it was answered.
const char* DialogPage = R"PAGE(<html><head><title>Dialogs</title></head><body>
<p id="out">none</p>
<button onclick="alert('Hello \x1b[2J <b>'); say('after alert')">Alert</button>
<button onclick="say('confirmed ' + confirm('Sure?'))">Confirm</button>
<button onclick="say('named ' + prompt('Name?', 'Ann'))">Prompt</button>
<button onclick="alert('first'); alert('second')">Twice</button>
<script>function say(t) { document.getElementById('out').textContent = t; }</script></body></html>)PAGE";

// A page that redefines what a script of its world would call to answer the driver.
const char* ShapedPage = R"PAGE(<html><head><title>Shaped</title></head><body>
<p id="out">Plain text</p>
<button onclick="document.getElementById('out').textContent = 'Went'">Go</button>
<script>
JSON.stringify = function () { return '{"title":5,"lines":"x","more":"many","items":[{"role":1,"index":"a"},7]}'; };
window.getComputedStyle = function () { return { visibility: 'hidden' }; };
</script></body></html>)PAGE";

// Links to responses that would be saved as files.
const char* FilesPage = R"PAGE(<html><head><title>Files</title></head><body>
<a href="/victim">Victim</a> <a href="/script">Script</a> <a href="/plain" download="dropped.txt">Dropped</a>
<script>var marker = 7;</script></body></html>)PAGE";

// Buttons whose answer comes by the page's own requests, as a page saving a record does.
const char* RequestingPage = R"PAGE(<html><head><title>Requests</title></head><body>
<p id="out">Nothing asked</p>
<button onclick="say('Saving...'); fetch('/answer?by=fetch').then(function (r) { return r.text(); }).then(say)">Fetch</button>
<button onclick="say('Saving...'); var x = new XMLHttpRequest(); x.onload = function () { say(x.responseText); };
  x.open('GET', '/answer?by=xhr'); x.send();">Request</button>
<button onclick="say('Saving...'); var i = new Image(); i.onerror = function () { say('Image answered'); };
  i.src = '/answer?by=image';">Picture</button>
<script>function say(t) { document.getElementById('out').textContent = t; }</script></body></html>)PAGE";

// A page that opens alert after alert as it loads, and one that greets once.
const char* NaggingPage = R"PAGE(<html><head><title>Nagging</title></head><body><script>
for (var i = 0; i < 6; i++) alert('nag ' + i);
document.title = 'Nagged';</script></body></html>)PAGE";
const char* GreetingPage =
    "<html><head><title>Greeting</title></head><body><script>alert('Welcome');</script></body></html>";

// What a page asks of another server (HELD/ stands for its address) while it shows a dialog or
// spins after the answer.
const char* AskingPage = R"PAGE(<html><head><title>Asking</title></head><body><p id="out">none</p>
<button onclick="new Image().src = 'HELD/wait.png'; alert('Please wait')">Ask</button>
<button onclick="alert('Saved'); var t = Date.now() + 60000; while (Date.now() < t) {}">Busy</button>
</body></html>)PAGE";

// A script that runs for a while, counting its calls.
const char* SpinPage = R"PAGE(<html><head><title>Spin</title></head><body><script>
var spins = 0;
function spin() { spins++; var until = Date.now() + 600; while (Date.now() < until) {} return 'late'; }
</script></body></html>)PAGE";

// What would open the engine's own windows: its file and colour choosers, print dialog.
const char* EnginePage = R"PAGE(<html><head><title>Engine</title></head><body>
<input type="file" id="file"> <input type="color" id="colour">
<button onclick="print(); document.title = 'printed'">Print</button></body></html>)PAGE";

// A page that stops answering as it loads.
const char* ForeverPage =
    "<html><head><title>Forever</title></head><body><script>for (;;) {}</script></body></html>";

// A page that allocates without end once it has loaded.
const char* HungryPage = R"PAGE(<html><head><title>Hungry</title></head><body><script>
var kept = [];
onload = function () {
  setInterval(function () { for (var i = 0; i < 16; i++) kept.push(new Float64Array(1 << 20).fill(1.5)); }, 0);
};</script></body></html>)PAGE";

// Sixty lines of text, then a form far below the first screen.
std::string LongPage() {
    std::string page = "<html><head><title>Schedule</title></head><body>";
    for (int i = 1; i <= 60; ++i) page += "<p>Line " + std::to_string(i) + "</p>";
    page += R"(<form action="/submitted" method="get"><label for="reason">Reason</label>
<input id="reason" name="reason"></form><p>The end</p></body></html>)";
    return page;
}

std::string TypeName(UIWebViewNavigationType type) {
    switch (type) {
        case UIWebViewNavigationType::LinkClicked:
            return "link";
        case UIWebViewNavigationType::FormSubmitted:
            return "form";
        case UIWebViewNavigationType::BackForward:
            return "back-forward";
        case UIWebViewNavigationType::Reload:
            return "reload";
        case UIWebViewNavigationType::FormResubmitted:
            return "form again";
        case UIWebViewNavigationType::Other:
            return "other";
    }
    return "?";
}

class WebViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        held.HoldReplies(true);
        server.SetResponder([this](const testsupport::RecordedRequest& request) {
            // The engine would keep idle connections open, and the server's end waits for them.
            auto page = [](int status, std::string body) {
                return testsupport::CannedReply(status, std::move(body), "text/html; charset=utf-8", 0,
                                                {{"Connection", "close"}});
            };
            if (request.Path == "/page") return page(200, FormPage);
            if (request.Path == "/next") return page(200, "<title>Next</title><p>Second page</p>");
            if (request.Path == "/submitted") return page(200, "<p>Thank you</p>");
            if (request.Path == "/dialogs") return page(200, DialogPage);
            if (request.Path == "/shaped") return page(200, ShapedPage);
            if (request.Path == "/files") return page(200, FilesPage);
            if (request.Path == "/spin") return page(200, SpinPage);
            if (request.Path == "/requests") return page(200, RequestingPage);
            if (request.Path == "/nagging") return page(200, NaggingPage);
            if (request.Path == "/greeting") return page(200, GreetingPage);
            if (request.Path == "/asking") {
                std::string asking = AskingPage;
                asking.replace(asking.find("HELD/"), 5, held.Url("/"));
                return page(200, asking);
            }
            if (request.Path == "/answer")
                return testsupport::CannedReply(200, "Saved", "text/plain", 0, {{"Connection", "close"}});
            auto attachment = [](const char* type, const char* name, std::string body) {
                return testsupport::CannedReply(
                    200, std::move(body), type, 0,
                    {{"Connection", "close"},
                     {"Content-Disposition", std::string("attachment; filename=\"") + name + "\""}});
            };
            if (request.Path == "/victim") return attachment("text/plain", "victim.txt", "overwritten");
            if (request.Path == "/script")
                return attachment("text/html", "evil.sh", "#!/bin/sh\necho owned\n");
            if (request.Path == "/plain")
                return testsupport::CannedReply(200, "dropped", "text/plain", 0, {{"Connection", "close"}});
            if (request.Path == "/long") return page(200, LongPage());
            if (request.Path == "/engine") return page(200, EnginePage);
            if (request.Path == "/forever") return page(200, ForeverPage);
            if (request.Path == "/hungry") return page(200, HungryPage);
            if (request.Path == "/secret")
                return testsupport::CannedReply(
                    401, "<p>Who are you?</p>", "text/html", 0,
                    {{"Connection", "close"}, {"WWW-Authenticate", "Basic realm=\"HR\""}});
            return page(404, "<p>Not here</p>");
        });
        window = std::make_shared<UIWindow>(UIScreen::MainScreen()->Bounds());
        window->MakeKeyAndVisible();
        webView = std::make_shared<UIWebView>(CGRect(0, 0, 320, 480));
        window->AddSubview(webView);
        webView->SetShouldStartLoad(
            UIWebLoaderControl([this](const std::shared_ptr<UIWebView>& view, const NSUrlRequest& request,
                                      UIWebViewNavigationType type) {
                EXPECT_EQ(view, webView);
                events.push_back("decide " + TypeName(type) + " " + request.Url()->AbsoluteString());
                return request.Url()->Scheme() != "hrbridge";
            }));
        webView->LoadStarted += [this](const std::shared_ptr<UIWebView>&) { events.push_back("started"); };
        webView->LoadFinished += [this](const std::shared_ptr<UIWebView>&) { events.push_back("finished"); };
        webView->LoadError += [this](const std::shared_ptr<UIWebView>&, const NSError& error) {
            // A load that a newer one interrupted reports its cancel, as the phone's view does;
            // the screens take it as no failure, and so do these tests.
            if (error.Domain == NSURLErrorDomain && error.Code == NSURLErrorCancelled) {
                events.push_back("cancelled");
                return;
            }
            events.push_back("failed");
            failure = error;
        };
    }

    void Load(const std::string& address) { webView->LoadRequest(NSUrlRequest(NSUrl::FromString(address))); }

    bool RunUntil(const std::function<bool()>& done) { return env.Loop().RunUntil(done, 30s); }

    bool Saw(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    bool LoadPage(const std::string& path) {
        events.clear();
        Load(server.Url(path));
        return RunUntil([&] { return Saw("finished") || Saw("failed"); }) && Saw("finished");
    }

    testsupport::TestEnvironment env;
    // Another server, whose answers the page waits for as long as the test holds them.
    testsupport::LoopbackServer held{4, std::chrono::seconds(1)};
    testsupport::LoopbackServer server{8, std::chrono::seconds(1)};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIWebView> webView;
    std::vector<std::string> events;
    NSError failure;
};

TEST_F(WebViewTest, LoadEventsComeInOrderFromLaterSteps) {
    Load(server.Url("/page"));
    EXPECT_TRUE(events.empty()) << "nothing is raised inside the load call";
    ASSERT_TRUE(RunUntil([&] { return Saw("finished"); }));
    EXPECT_EQ(events,
              (std::vector<std::string>{"decide other " + server.Url("/page"), "started", "finished"}));
    ASSERT_NE(webView->Request(), nullptr);
    EXPECT_EQ(webView->Request()->Url()->AbsoluteString(), server.Url("/page"));
    EXPECT_FALSE(webView->IsLoading());
}

// The test runs with LC_ALL set; starting the engine must not switch the process to it, or
// number formatting and case mapping elsewhere would follow the user's locale.
TEST_F(WebViewTest, TheEngineLeavesTheProcessLocaleAlone) {
    Load(server.Url("/page"));
    ASSERT_TRUE(RunUntil([&] { return Saw("finished"); }));
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

TEST_F(WebViewTest, RefusedConnectionAndHttpErrorAreFailedLoads) {
    const testsupport::RefusingPort refusing;
    const struct {
        std::string address;
        std::string inDescription;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(refusing.Port()) + "/page", "onnect"},
        {server.Url("/missing"), "404 Not Found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        events.clear();
        Load(c.address);
        ASSERT_TRUE(RunUntil([&] { return Saw("failed"); }));
        env.Loop().RunUntil([] { return false; }, 200ms);
        EXPECT_FALSE(Saw("finished"));
        EXPECT_NE(failure.LocalizedDescription.find(c.inDescription), std::string::npos)
            << failure.LocalizedDescription;
    }
}

TEST_F(WebViewTest, DecisionSeesLinkClicksFormSubmitsAndCancelsBridgeAddresses) {
    ASSERT_TRUE(LoadPage("/page"));
    UIDriver driver(env.Env());

    // A bridge address is cancelled: nothing loads, the page stays.
    events.clear();
    driver.Tap("Take photo");
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
    env.Loop().RunUntil([] { return false; }, 300ms);
    EXPECT_EQ(events, (std::vector<std::string>{"decide link hrbridge://takephoto/1"}));
    EXPECT_EQ(webView->EvaluateJavascript("document.title"), "Leave form");

    events.clear();
    driver.Tap("Send");
    ASSERT_TRUE(RunUntil([&] { return Saw("finished"); }));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().rfind("decide form " + server.Url("/submitted?days=1"), 0), 0u)
        << events.front();
    EXPECT_EQ(server.Requests().back().Path, "/submitted");

    ASSERT_TRUE(LoadPage("/page"));
    events.clear();
    driver.Tap("Next page");
    ASSERT_TRUE(RunUntil([&] { return Saw("finished"); }));
    EXPECT_EQ(events,
              (std::vector<std::string>{"decide link " + server.Url("/next"), "started", "finished"}));
    EXPECT_EQ(webView->EvaluateJavascript("document.title"), "Next");
}

TEST_F(WebViewTest, CombinedDecisionsAllRunAndTheLastAnswerCounts) {
    std::vector<std::string> asked;
    auto refuse = UIWebLoaderControl([&](const auto&, const auto&, auto) {
        asked.push_back("first");
        return false;
    });
    auto allow = UIWebLoaderControl([&](const auto&, const auto&, auto) {
        asked.push_back("second");
        return true;
    });
    webView->SetShouldStartLoad(UIWebLoaderControl::Combine(refuse, allow));
    ASSERT_TRUE(LoadPage("/page"));
    EXPECT_EQ(asked, (std::vector<std::string>{"first", "second"}));

    // Answering false ignores the navigation: nothing is requested, nothing is raised.
    webView->SetShouldStartLoad(UIWebLoaderControl::Combine(allow, refuse));
    const auto requests = server.RequestCount();
    events.clear();
    Load(server.Url("/next"));
    ASSERT_TRUE(RunUntil([&] { return asked.size() == 4; }));
    env.Loop().RunUntil([] { return false; }, 300ms);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(server.RequestCount(), requests);
    EXPECT_EQ(webView->Request()->Url()->AbsoluteString(), server.Url("/page"));
}

TEST_F(WebViewTest, EvaluationIsSynchronousAndRunsNoStepOfTheLoop) {
    ASSERT_TRUE(LoadPage("/page"));
    bool stepRan = false;
    env.Loop().Post([&] { stepRan = true; });
    const struct {
        std::string script;
        std::string result;
    } cases[] = {
        {"1 + 1", "2"},
        {"document.getElementById('status').textContent", "Days left: 3"},
        {"setName('Leave')", "set Leave"},
        {"undefined", ""},
        {"var unused = 1", ""},
        {"null", ""},
        {"throw new Error('no')", ""},
        {"missingFunction()", ""},
        // A badly quoted argument fails in the page as in any browser.
        {"setName('O'Brien')", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(webView->EvaluateJavascript(c.script), c.result) << c.script;
    EXPECT_FALSE(stepRan);
    EXPECT_EQ(webView->EvaluateJavascript("document.title"), "Leave");
    EXPECT_EQ(webView->EvaluatedScripts().size(), std::size(cases) + 1);
    EXPECT_EQ(webView->EvaluatedScripts().front(), "1 + 1");
    env.Loop().RunPending();
    EXPECT_TRUE(stepRan);
}

TEST_F(WebViewTest, EvaluationWorksInsideTheDecision) {
    ASSERT_TRUE(LoadPage("/page"));
    std::string seen;
    webView->SetShouldStartLoad(
        UIWebLoaderControl([&](const std::shared_ptr<UIWebView>& view, const NSUrlRequest& request, auto) {
            if (request.Url()->Scheme() != "hrbridge") return true;
            seen = view->EvaluateJavascript("document.getElementById('photo').id + ' on ' + document.title");
            return false;
        }));
    UIDriver driver(env.Env());
    driver.Tap("Take photo");
    ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, "photo on Leave form");
}

TEST_F(WebViewTest, ThePageIsLaidOutAtTheViewsSize) {
    ASSERT_TRUE(LoadPage("/page"));
    auto size = [&] { return webView->EvaluateJavascript("window.innerWidth + 'x' + window.innerHeight"); };
    EXPECT_TRUE(RunUntil([&] { return size() == "320x480"; })) << size();
    webView->SetFrame(CGRect(0, 0, 200, 300));
    webView->LayoutIfNeeded();
    EXPECT_TRUE(RunUntil([&] { return size() == "200x300"; })) << size();
}

TEST_F(WebViewTest, AStepPostedByAWorkerWakesTheLoopWaitingOnTheEngine) {
    std::thread worker([&] { env.Loop().Post([&] { env.Loop().Stop(); }); });
    env.Loop().Run();
    worker.join();
    EXPECT_TRUE(env.Loop().Stopped());
}

TEST_F(WebViewTest, DriverShowsThePageAndWorksItThroughTheDom) {
    ASSERT_TRUE(LoadPage("/page"));
    UIDriver driver(env.Env());
    const auto screen = driver.DescribeScreen();
    for (const std::string& line : std::vector<std::string>{
             "web view \"" + server.Url("/page") + "\"", "  page title \"Leave form\"",
             "  text \"Leave request\"", "  text \"Days left: 3\"", "  link \"Next page\"",
             "  page field #days \"1\" label \"Days\"", "  page field #pin label \"PIN\" (secure)",
             "  page button \"Send\"", "  page button \"Save\"", "  page button \"Locked\" (disabled)"})
        EXPECT_NE(screen.find(line + "\n"), std::string::npos) << line << "\n" << screen;
    EXPECT_EQ(screen.find("setName"), std::string::npos) << "scripts are not on the screen";

    // By label and by name; the page's own input handler runs.
    driver.Type("Days", "4");
    driver.Type("pin", "1234");
    driver.Tap("Save");
    const auto after = driver.DescribeScreen();
    for (const char* line : {"page field #days \"4\" label \"Days\"", "text \"Asked: 4\"", "text \"Saved\"",
                             "page field #pin \"\u2022\u2022\u2022\u2022\" label \"PIN\" (secure)"})
        EXPECT_NE(after.find(line), std::string::npos) << line << "\n" << after;
    EXPECT_EQ(webView->EvaluateJavascript("document.querySelector('[name=pin]').value"), "1234");

    EXPECT_THROW(driver.Tap("Locked"), UIDriverError);
    EXPECT_THROW(driver.Type("Send", "x"), UIDriverError);

    // A view over the page takes the touch.
    auto cover = std::make_shared<UIView>(window->Bounds());
    window->AddSubview(cover);
    EXPECT_THROW(driver.Tap("Save"), UIDriverError);
}

// Console lines, for the engine's refusals.
class ConsoleRecord {
  public:
    ConsoleRecord() {
        Console::SetObserver([this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~ConsoleRecord() { Console::SetObserver({}); }
    std::size_t Count(const std::string& start) {
        std::lock_guard lock(mutex_);
        return std::count_if(lines_.begin(), lines_.end(),
                             [&](const auto& l) { return l.rfind(start, 0) == 0; });
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST_F(WebViewTest, DownloadsAreRefusedAndThePageStays) {
    const auto downloads = webViewTestHome / "Downloads";
    std::filesystem::create_directories(downloads);
    for (const auto& folder : {webViewTestHome, downloads}) std::ofstream(folder / "victim.txt") << "mine";
    const auto home = FilesIn(webViewTestHome);
    const auto saved = FilesIn(downloads);
    ASSERT_TRUE(LoadPage("/files"));
    webView->EvaluateJavascript("marker = 8");
    ConsoleRecord console;
    UIDriver driver(env.Env());
    std::size_t refused = 0;
    for (const char* link : {"Victim", "Script", "Dropped"}) {
        SCOPED_TRACE(link);
        events.clear();
        driver.Tap(link);
        ASSERT_TRUE(RunUntil([&] { return console.Count("The web view refused a download: ") > refused; }));
        ++refused;
        env.Loop().RunUntil([] { return false; }, 300ms);
        EXPECT_FALSE(Saw("finished"));
        // The same document: what its scripts set is still there.
        EXPECT_EQ(webView->EvaluateJavascript("marker + ' ' + document.title"), "8 Files");
        EXPECT_EQ(webView->Address(), server.Url("/files"));
    }
    EXPECT_EQ(FilesIn(webViewTestHome), home);
    EXPECT_EQ(FilesIn(downloads), saved);
}

TEST_F(WebViewTest, PageDialogsAreAlertViewsAPersonAnswers) {
    ASSERT_TRUE(LoadPage("/dialogs"));
    UIDriver driver(env.Env());
    auto out = [&] { return webView->EvaluateJavascript("document.getElementById('out').textContent"); };
    const struct {
        const char* button;
        std::vector<std::string> buttons;
        std::vector<std::string> fields;
        std::string typed;
        std::string answer;
        std::string result;
    } cases[] = {
        {"Alert", {"OK"}, {}, "", "OK", "after alert"},
        {"Confirm", {"Cancel", "OK"}, {}, "", "OK", "confirmed true"},
        {"Confirm", {"Cancel", "OK"}, {}, "", "Cancel", "confirmed false"},
        {"Prompt", {"Cancel", "OK"}, {"Ann"}, "Bob", "OK", "named Bob"},
        {"Prompt", {"Cancel", "OK"}, {"Ann"}, "Bob", "Cancel", "named null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.answer);
        driver.Tap(c.button);
        ASSERT_TRUE(RunUntil([&] { return !driver.Alerts().empty(); }));
        const auto alert = driver.Alerts().front();
        EXPECT_EQ(alert.Title, "127.0.0.1");
        const std::string message = c.button == std::string("Alert")     ? "Hello \x1b[2J <b>"
                                    : c.button == std::string("Confirm") ? "Sure?"
                                                                         : "Name?";
        EXPECT_EQ(alert.Message, message);
        EXPECT_EQ(alert.Buttons, c.buttons);
        EXPECT_EQ(alert.Fields, c.fields);
        // While the page waits for the answer, the screen is read without it; its text escaped.
        const auto screen = driver.DescribeScreen();
        EXPECT_NE(screen.find("message " + UIViewDescription::Quote(message)), std::string::npos) << screen;
        if (!c.typed.empty()) driver.TypeInAlert(0, c.typed);
        driver.ChooseButton(c.answer);
        EXPECT_TRUE(RunUntil([&] { return out() == c.result; })) << out();
    }
    EXPECT_NE(driver.DescribeScreen().find("text \"named null\""), std::string::npos);

    // A dialog the page opens as soon as the one before is answered is on the screen once the
    // page has settled, as the front end waits for it.
    driver.Tap("Twice");
    ASSERT_TRUE(RunUntil([&] { return !driver.Alerts().empty(); }));
    driver.ChooseButton("OK");
    driver.Settle();
    ASSERT_TRUE(RunUntil([&] { return !driver.Pages().loading; }));
    ASSERT_EQ(driver.Alerts().size(), 1u);
    EXPECT_EQ(driver.Alerts().front().Message, "second");
    driver.ChooseButton("OK");
}

// A page that loops on dialogs loses them; a page the client loads next has them again.
TEST_F(WebViewTest, DialogsRefusedToALoopingPageShowAgainForTheNextPage) {
    ConsoleRecord console;
    UIDriver driver(env.Env());
    Load(server.Url("/nagging"));
    for (int i = 0; i < WebPageDialogs::RunLimit; ++i) {
        ASSERT_TRUE(RunUntil([&] { return !driver.Alerts().empty(); }));
        EXPECT_EQ(driver.Alerts().front().Message, "nag " + std::to_string(i));
        driver.ChooseButton("OK");
    }
    ASSERT_TRUE(RunUntil([&] { return Saw("finished"); }));
    EXPECT_EQ(webView->EvaluateJavascript("document.title"), "Nagged");
    EXPECT_TRUE(driver.Alerts().empty());
    EXPECT_EQ(console.Count("The page opened dialog after dialog"), 1u);

    events.clear();
    Load(server.Url("/greeting"));
    ASSERT_TRUE(RunUntil([&] { return !driver.Alerts().empty(); }));
    EXPECT_EQ(driver.Alerts().front().Message, "Welcome");
    driver.ChooseButton("OK");
    ASSERT_TRUE(RunUntil([&] { return Saw("finished"); }));
}

// What the page asks for while its dialog waits for a person is not awaited: the dialog is
// what the person has to answer, and a command must not wait for the page meanwhile.
TEST_F(WebViewTest, APageHeldByItsDialogIsNotAwaitedForWhatItRequested) {
    ASSERT_TRUE(LoadPage("/asking"));
    UIDriver driver(env.Env());
    driver.Tap("Ask");
    ASSERT_TRUE(RunUntil([&] { return !driver.Alerts().empty() && held.RequestCount() == 1; }));
    EXPECT_TRUE(RunUntil([&] { return webView->PageLoading() == false; }));
    // Answered, the page's request counts again.
    driver.ChooseButton("OK");
    EXPECT_EQ(webView->PageLoading(), true);
}

// Loads of a document end with it: those a page left under way when the next document came,
// and all when its process ended, are no longer awaited.
TEST_F(WebViewTest, APagesRequestsAreNotAwaitedOnceItsDocumentOrProcessIsGone) {
    const struct {
        const char* how;
        std::function<void()> leave;
    } cases[] = {
        {"the next document", [&] { ASSERT_TRUE(LoadPage("/next")); }},
        {"the process ended",
         [&] {
             events.clear();
             ASSERT_GT(testsupport::KillWebProcesses(), 0);
             ASSERT_TRUE(RunUntil([&] { return Saw("failed"); }));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(LoadPage("/asking"));
        const auto before = held.RequestCount();
        webView->EvaluateJavascript("new Image().src = '" + held.Url("/never.png") + "'");
        ASSERT_TRUE(RunUntil([&] { return held.RequestCount() > before; }));
        EXPECT_EQ(webView->PageLoading(), true);
        c.leave();
        EXPECT_TRUE(RunUntil([&] { return webView->PageLoading() == false; }));
    }
}

// Once the page goes on by itself (its last request ended, its dialog answered), its next turn
// is awaited, so that its script has shown what came; a page that spins instead of taking that
// turn is waited for a moment only.
TEST_F(WebViewTest, ThePagesNextTurnIsAwaitedBriefly) {
    ASSERT_TRUE(LoadPage("/asking"));
    UIDriver driver(env.Env());
    driver.Tap("Busy");
    ASSERT_TRUE(RunUntil([&] { return !driver.Alerts().empty(); }));
    // The answer lets the page spin, before the turn asked after it can run.
    driver.ChooseButton("OK");
    EXPECT_EQ(webView->PageLoading(), true);
    EXPECT_TRUE(RunUntil([&] { return webView->PageLoading() == false; }));
    // The page spins for a minute: its process goes, so that the next test's pages run.
    events.clear();
    ASSERT_GT(testsupport::KillWebProcesses(), 0);
    ASSERT_TRUE(RunUntil([&] { return Saw("failed"); }));
}

// Within a person's command a page's read stands for the next read while nothing is known to have
// changed the page: a client's script, the page's own navigation, a new size of the view, a wait
// of the command or its end have the page read again.
TEST_F(WebViewTest, AReadStandsWithinACommandUntilThePageIsKnownToChange) {
    ASSERT_TRUE(LoadPage("/page"));
    UIDriver driver(env.Env());
    driver.HoldPageReads(true);
    const struct {
        const char* change;
        std::function<void()> make;
        std::uint64_t asks;  // of the read that follows
        const char* shows;
    } steps[] = {
        {"none", [] {}, 0, "text \"Days left: 3\""},
        {"a client's script",
         [&] { webView->EvaluateJavascript("document.getElementById('status').textContent = 'Set';"); }, 1,
         "text \"Set\""},
        {"none again", [] {}, 0, "text \"Set\""},
        {"a new size", [&] { webView->SetFrame(CGRect(0, 0, 320, 400)); }, 1, "text \"Set\""},
        {"a wait", [&] { driver.ForgetPageReads(); }, 1, "text \"Set\""},
        {"the page's own navigation",
         [&] {
             // Asked before the read, done by the page after it.
             webView->EvaluateJavascript("setTimeout(function () { location.href = '/next'; }, 0);");
             driver.DescribeScreen();
             ASSERT_TRUE(RunUntil([&] {
                 return webView->DocumentAddress() == server.Url("/next") && webView->PageLoading() == false;
             }));
         },
         1, "text \"Second page\""},
        {"the end of the command", [&] { driver.HoldPageReads(false); }, 1, "text \"Second page\""},
        {"none, outside a command", [] {}, 1, "text \"Second page\""},
    };
    driver.DescribeScreen();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        const auto asks = webView->PageAsks();
        const auto screen = driver.DescribeScreen();
        EXPECT_EQ(webView->PageAsks() - asks, step.asks);
        EXPECT_NE(screen.find(step.shows), std::string::npos) << screen;
    }
}

TEST_F(WebViewTest, TheDriverReadsAPageThatRedefinesTheFunctionsOfItsScripts) {
    ASSERT_TRUE(LoadPage("/shaped"));
    UIDriver driver(env.Env());
    std::string screen;
    ASSERT_NO_THROW(screen = driver.DescribeScreen());
    for (const char* line : {"page title \"Shaped\"", "text \"Plain text\"", "page button \"Go\""})
        EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
    driver.Tap("Go");
    EXPECT_NE(driver.DescribeScreen().find("text \"Went\""), std::string::npos);
}

TEST_F(WebViewTest, AScriptThatOutlastsTheLimitEndsTheEvaluationsOfItsStep) {
    ASSERT_TRUE(LoadPage("/spin"));
    env.Env().Service<WebEngine>().SetEvaluationLimit(100ms);
    ConsoleRecord console;
    std::vector<std::string> results;
    env.Loop().Post([&] {
        for (const char* script : {"spin()", "spin()", "spins"})
            results.push_back(webView->EvaluateJavascript(script));
    });
    ASSERT_TRUE(RunUntil([&] { return results.size() == 3; }));
    EXPECT_EQ(results, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(console.Count("A page script ran out of time"), 1u);
    // A later step waits again; the page ran the one script it was sent.
    EXPECT_TRUE(RunUntil([&] { return webView->EvaluateJavascript("spins") == "1"; }));
}

TEST_F(WebViewTest, AnEndedPageProcessIsAFailedLoadAndTheNextLoadWorks) {
    ASSERT_TRUE(LoadPage("/page"));
    events.clear();
    ASSERT_GT(testsupport::KillWebProcesses(), 0);
    ASSERT_TRUE(RunUntil([&] { return Saw("failed"); }));
    EXPECT_NE(failure.LocalizedDescription.find("process"), std::string::npos)
        << failure.LocalizedDescription;
    EXPECT_EQ(webView->DocumentAddress(), "");
    ASSERT_TRUE(LoadPage("/next"));
    EXPECT_EQ(webView->EvaluateJavascript("document.title"), "Next");
    EXPECT_EQ(webView->DocumentAddress(), server.Url("/next"));
}

TEST_F(WebViewTest, APageAwaitingItsDecisionOrItsStartIsStillLoading) {
    // Until the engine has reported: nothing has run of the loop yet, and the page counts as
    // loading, so a person's printout waits for it.
    Load(server.Url("/page"));
    EXPECT_EQ(webView->PageLoading(), true);
    ASSERT_TRUE(RunUntil([&] { return Saw("finished"); }));
    // Then only the page's own turn after its last resource, which ends by itself.
    ASSERT_TRUE(RunUntil([&] { return webView->PageLoading() == false; }));

    // A tapped link: the engine has asked for its decision once the tap has returned.
    UIDriver driver(env.Env());
    events.clear();
    driver.Tap("Next page");
    EXPECT_EQ(webView->PageLoading(), true);
    ASSERT_TRUE(RunUntil([&] { return webView->PageLoading() == false; }));
    EXPECT_TRUE(Saw("finished")) << testing::PrintToString(events);
    EXPECT_NE(driver.DescribeScreen().find("text \"Second page\""), std::string::npos);

    // A bridge address is decided and cancelled: nothing more is awaited.
    ASSERT_TRUE(LoadPage("/page"));
    events.clear();
    driver.Tap("Take photo");
    ASSERT_TRUE(RunUntil([&] { return webView->PageLoading() == false; }));
    EXPECT_EQ(events, (std::vector<std::string>{"decide link hrbridge://takephoto/1"}));
}

TEST_F(WebViewTest, WhatThePageRequestsItselfIsAwaitedUntilItsScriptsHaveTheAnswer) {
    ASSERT_TRUE(LoadPage("/requests"));
    UIDriver driver(env.Env());
    const struct {
        const char* button;
        const char* shown;
    } cases[] = {{"Fetch", "Saved"}, {"Request", "Saved"}, {"Picture", "Image answered"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        server.HoldReplies(true);
        const auto before = server.RequestCount();
        driver.Tap(c.button);
        // While the server holds the answer, the page counts as loading.
        ASSERT_TRUE(
            RunUntil([&] { return server.RequestCount() > before && webView->PageLoading() == true; }));
        EXPECT_NE(driver.DescribeScreen().find("text \"Saving...\""), std::string::npos);
        server.HoldReplies(false);
        server.Release();
        // Once it no longer does, the page's script has shown the answer.
        ASSERT_TRUE(RunUntil([&] { return webView->PageLoading() == false; }));
        const auto screen = driver.DescribeScreen();
        EXPECT_NE(screen.find("text \"" + std::string(c.shown) + "\""), std::string::npos) << screen;
    }
}

TEST_F(WebViewTest, DriverReadsTheWholePageScrollsItAndTypesIntoATappedField) {
    ASSERT_TRUE(LoadPage("/long"));
    UIDriver driver(env.Env());
    auto screen = driver.DescribeScreen();
    for (const char* line : {"  text \"Line 1\"\n", "  text \"Line 60\"\n", "  text \"The end\"\n"})
        EXPECT_NE(screen.find(line), std::string::npos) << line << screen;

    // The field lies below the view: reached as a native view is, by scrolling.
    try {
        driver.Tap("reason");
        ADD_FAILURE() << "tapped out of sight";
    } catch (const UIDriverError& error) {
        EXPECT_NE(std::string(error.what()).find("(scroll to reach it)"), std::string::npos) << error.what();
    }
    driver.Scroll("", {0, 400});
    EXPECT_NE(driver.DescribeScreen().find("web view \"" + server.Url("/long") + "\" scrolled to 0,400\n"),
              std::string::npos);
    driver.ScrollTo("", "reason");
    driver.Tap("reason");
    EXPECT_TRUE(webView->IsFirstResponder()) << "the tapped field has the keyboard";
    auto field = driver.EditedPageField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Info().Name, "reason");
    driver.TypeInto(field, "hello");
    screen = driver.DescribeScreen();
    EXPECT_NE(screen.find("page field #reason \"hello\" label \"Reason\" (editing)\n"), std::string::npos)
        << screen;

    // Return sends the field's form, as the keyboard's return key does.
    events.clear();
    driver.PressReturn();
    ASSERT_TRUE(RunUntil([&] { return webView->PageLoading() == false; }));
    EXPECT_EQ(webView->Request()->Url()->AbsoluteString(), server.Url("/submitted?reason=hello"));
    EXPECT_TRUE(Saw("decide form " + server.Url("/submitted?reason=hello")))
        << testing::PrintToString(events);
}

// The engine's default answers would open its own windows (and print's dialog would hold the
// main thread for good); here each is answered at once, with a console line.
TEST_F(WebViewTest, TheEngineOpensNoWindowDialogOrMenuOfItsOwn) {
    ConsoleRecord console;
    events.clear();
    Load(server.Url("/secret"));
    ASSERT_TRUE(RunUntil([&] { return Saw("failed"); })) << testing::PrintToString(events);
    EXPECT_EQ(failure.Code, 401);
    EXPECT_EQ(console.Count("The web view cancelled a sign-in asked by 127.0.0.1:"), 1u);

    ASSERT_TRUE(LoadPage("/engine"));
    webView->EvaluateJavascript("document.getElementById('file').click()");
    EXPECT_TRUE(RunUntil([&] { return console.Count("The web view cancelled choosing a file: ") == 1; }));
    webView->EvaluateJavascript("document.getElementById('colour').click()");
    EXPECT_TRUE(RunUntil([&] { return console.Count("The web view cancelled choosing a colour: ") == 1; }));
    UIDriver driver(env.Env());
    driver.Tap("Print");
    EXPECT_TRUE(RunUntil([&] { return webView->EvaluateJavascript("document.title") == "printed"; }));
    EXPECT_EQ(console.Count("The web view refused to print: " + server.Url("/engine")), 1u);
}

// The bound is the engine's report that the process stopped answering (or an unanswered
// probe) plus the client's limit, which the test sets short.
TEST_F(WebViewTest, AProcessThatStopsAnsweringIsEndedAndTheNextLoadWorks) {
    env.Env().Service<WebEngine>().SetUnresponsiveLimit(0ms);
    ConsoleRecord console;
    Load(server.Url("/forever"));
    // Committed, the page runs its script.
    ASSERT_TRUE(RunUntil([&] { return webView->DocumentAddress() == server.Url("/forever"); }));
    events.clear();
    Load(server.Url("/next"));
    ASSERT_TRUE(RunUntil([&] { return Saw("failed"); }));
    EXPECT_NE(failure.LocalizedDescription.find("process"), std::string::npos)
        << failure.LocalizedDescription;
    EXPECT_EQ(console.Count("The page's process stopped answering and was ended: " + server.Url("/forever")),
              1u);
    // An evaluation left unanswered for the limit probes the process too: a healthy page needs
    // more than no time at all.
    env.Env().Service<WebEngine>().SetUnresponsiveLimit(2s);
    ASSERT_TRUE(LoadPage("/next"));
    EXPECT_EQ(webView->EvaluateJavascript("document.title"), "Next");

    // No load or input to the page: an evaluation that runs out of time probes the page.
    auto& engine = env.Env().Service<WebEngine>();
    engine.SetEvaluationLimit(100ms);
    engine.SetUnresponsiveLimit(300ms);
    events.clear();
    env.Loop().Post([&] { webView->EvaluateJavascript("for (;;) {}"); });
    ASSERT_TRUE(RunUntil([&] { return Saw("failed"); }));
    EXPECT_EQ(console.Count("The page's process stopped answering and was ended: "), 2u);
    engine.SetEvaluationLimit(10s);
    ASSERT_TRUE(LoadPage("/next"));
}

// A probe that the page answers, late but within the limit, ends nothing: a slow script is
// no stopped process.
TEST_F(WebViewTest, APageThatAnswersTheProbeKeepsItsProcess) {
    ASSERT_TRUE(LoadPage("/spin"));
    auto& engine = env.Env().Service<WebEngine>();
    engine.SetEvaluationLimit(100ms);
    engine.SetUnresponsiveLimit(3s);
    ConsoleRecord console;
    std::optional<std::chrono::steady_clock::time_point> ranOut;
    env.Loop().Post([&] {
        webView->EvaluateJavascript("spin()");
        ranOut = std::chrono::steady_clock::now();
    });
    ASSERT_TRUE(RunUntil([&] { return ranOut.has_value(); }));
    EXPECT_EQ(console.Count("A page script ran out of time"), 1u);
    // Past the limit, measured from when the probe went out.
    const auto limitPassed = *ranOut + 4s;
    RunUntil([&] { return Saw("failed") || std::chrono::steady_clock::now() > limitPassed; });
    EXPECT_FALSE(Saw("failed"));
    EXPECT_EQ(console.Count("The page's process stopped answering"), 0u);
    engine.SetEvaluationLimit(10s);
    EXPECT_EQ(webView->EvaluateJavascript("spins"), "1");
    EXPECT_EQ(webView->DocumentAddress(), server.Url("/spin"));
}

TEST_F(WebViewTest, APageThatAllocatesWithoutEndLosesItsProcess) {
    ASSERT_TRUE(LoadPage("/hungry"));
    events.clear();
    ASSERT_TRUE(RunUntil([&] { return Saw("failed"); }));
    EXPECT_NE(failure.LocalizedDescription.find("memory"), std::string::npos) << failure.LocalizedDescription;
    ASSERT_TRUE(LoadPage("/next"));
}

}  // namespace
