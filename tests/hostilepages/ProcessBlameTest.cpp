#include <gtest/gtest.h>

#include <algorithm>

#include "app/SharedTexts.h"
#include "platform/web/WebEngine.h"
#include "tests/app/ConsoleLines.h"
#include "tests/app/WebScreenTest.h"
#include "tests/hostilepages/FormPageTest.h"
#include "web/ZerakUIViewController.h"

namespace {

using namespace std::chrono_literals;

testsupport::CannedReply BlamePage(std::string body) {
    return testsupport::CannedReply(200, std::move(body), "text/html; charset=utf-8", 0,
                                    {{"Connection", "close"}});
}

// A page that holds its process as it is left.
const char* HoldingOnLeavePage = R"(<html><head><title>Leaving</title></head><body>
<script>addEventListener('pagehide', function () { for (;;) {} });</script></body></html>)";
// A page that spins in slices shorter than the evaluation limit, once started. Each slice
// first asks the server for /web/forms/slice and waits for the answer, so the test knows when
// a slice begins.
const char* SlicedSpinPage = R"(<html><head><title>Slices</title></head><body><script>
function slice() {
  var x = new XMLHttpRequest(); x.open('GET', '/web/forms/slice', false); x.send();
  var t = Date.now(); while (Date.now() - t < 8000) {} setTimeout(slice, 0);
}
function start() { setTimeout(slice, 0); }</script></body></html>)";
// A handler that works a while before it alerts.
const char* LateAlertPage = R"(<html><head><title>Late</title></head><body><script>
function work() { var t = Date.now() + 300; while (Date.now() < t) {} alert('done'); }</script></body></html>)";

class ProcessBlameTest : public hostiletest::FormPageTest {
  protected:
    ProcessBlameTest() {
        pages.SetResponder([](const testsupport::RecordedRequest& request) {
            if (request.Path == "/web/forms/leaving") return BlamePage(HoldingOnLeavePage);
            if (request.Path == "/web/forms/slices") return BlamePage(SlicedSpinPage);
            if (request.Path == "/web/forms/late") return BlamePage(LateAlertPage);
            return BlamePage("<title>Form</title><p>Form one</p>");
        });
        // Short limits keep the test quick; the rules are the same at any length.
        engine().SetUnresponsiveLimit(300ms);
    }
    ~ProcessBlameTest() override {
        engine().SetUnresponsiveLimit(2s);
        engine().SetEvaluationLimit(10s);
    }

    platform::WebEngine& engine() { return test.Env().Service<platform::WebEngine>(); }
    std::string Ended(const std::string& path) {
        return "The page's process stopped answering and was ended: " + pages.Url("/web/" + path);
    }
    // Opens the page that spins in slices after `loads` loads, sets it spinning and reads it as
    // a slice begins: it is ended after the probe, with one alert on its screen. Read at a chance
    // moment, a slice that ends within the probe's limit would answer it.
    void OpenSpinningPageUntilEnded(int loads) {
        // Slices far longer than the probe takes: a machine short of time still reads within one.
        engine().SetEvaluationLimit(10s);
        auto form = OpenForm("forms/slices");
        WaitForLoads(loads + 1);
        Js(form, "start()");
        WaitFor(
            [&] {
                const auto requests = pages.Requests();
                return std::any_of(requests.begin(), requests.end(),
                                   [](const auto& request) { return request.Path == "/web/forms/slice"; });
            },
            "a slice to begin");
        Js(form, "document.title");
        WaitFor([&] { return console.Contains(Ended("forms/slices")); }, "the spinning page to be ended");
        WaitForLoads(loads + 2);
        EXPECT_EQ(AlertMessages(), (std::vector<std::string>{hr::NetworkErrorText}));
    }
    bool Said(const std::string& start) {
        const auto lines = console.Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& line) { return line.rfind(start, 0) == 0; });
    }

    apptest::ConsoleLines console;
};

// A page that holds the shared process as its screen goes is the page ended and named; the next
// page loads in a new process, blamed for nothing.
TEST_F(ProcessBlameTest, APageThatHoldsItsProcessAsItIsLeftIsNamedAndNotTheNextPage) {
    OpenForm("forms/leaving");
    WaitForLoads(1);
    driver().GoBack();
    Advance(1s);
    WaitFor([&] { return console.Contains(Ended("forms/leaving")); }, "the page left to be named");
    auto next = OpenForm("forms/form");
    WaitForLoads(2);
    EXPECT_EQ(Js(next, "document.title"), "Form");
    EXPECT_TRUE(driver().Alerts().empty());
    EXPECT_FALSE(Said(Ended("forms/form")));
}

// The next page is not held back while the page left is unloaded: opened at once, it waits in
// the process behind the page that holds it, which is named and ended, and it loads in the next
// process, blamed for nothing.
TEST_F(ProcessBlameTest, APageOpenedWhileThePageLeftHoldsTheProcessLoadsInTheNextOne) {
    OpenForm("forms/leaving");
    WaitForLoads(1);
    driver().GoBack();
    Advance(1s);
    auto next = OpenForm("forms/form");
    WaitFor([&] { return console.Contains(Ended("forms/leaving")); }, "the page left to be named");
    WaitForPage(PageOf(next), "Form");
    EXPECT_TRUE(driver().Alerts().empty());
    EXPECT_FALSE(Said(Ended("forms/form")));
    EXPECT_FALSE(Said("The page failed to load"));
}

// After an end of the shared process the pages run in a new one: a page that holds it as it is
// left is named all the same, and the next page is blamed for nothing.
TEST_F(ProcessBlameTest, APageThatHoldsItsProcessAsItIsLeftAfterAnEndIsNamed) {
    OpenSpinningPageUntilEnded(0);
    driver().ChooseButton(hr::OkButtonText);
    driver().GoBack();
    Advance(1s);
    OpenForm("forms/leaving");
    WaitForLoads(3);
    driver().GoBack();
    Advance(1s);
    WaitFor([&] { return console.Contains(Ended("forms/leaving")); }, "the page left to be named");
    auto next = OpenForm("forms/form");
    WaitForLoads(4);
    EXPECT_EQ(Js(next, "document.title"), "Form");
    EXPECT_TRUE(driver().Alerts().empty());
    EXPECT_FALSE(Said(Ended("forms/form")));
}

// A page that spins in slices shorter than the evaluation limit answers nothing in time: it is
// ended after the probe, and named, and its screen shows the alert once.
TEST_F(ProcessBlameTest, APageThatSpinsInSlicesIsEndedAndNamed) {
    OpenSpinningPageUntilEnded(0);
}

// A page waiting for its own dialog's answer is not one that stopped answering: the probe an
// evaluation sent before the dialog counts for nothing while the dialog is open.
TEST_F(ProcessBlameTest, APageWhoseDialogOpensAfterTheProbeKeepsItsProcess) {
    engine().SetEvaluationLimit(100ms);
    auto form = OpenForm("forms/late");
    WaitForLoads(1);
    test.Loop().Post([form] { Js(form, "work()"); });
    WaitFor([&] { return !driver().Alerts().empty(); }, "the page's alert");
    // Well past the probe's limit, unless the process is ended first.
    const auto passed = std::chrono::steady_clock::now() + 1500ms;
    test.Loop().RunUntil(
        [&] { return Said("The page's process") || std::chrono::steady_clock::now() > passed; }, 5s);
    EXPECT_FALSE(Said("The page's process"));
    EXPECT_EQ(AlertMessages(), (std::vector<std::string>{"done"}));
    driver().ChooseButton("OK");
    engine().SetEvaluationLimit(10s);
    EXPECT_EQ(Js(form, "document.title"), "Late");
}

// The end of the shared process is the failure of the page that stopped answering alone: one
// alert, on its screen; an earlier screen that lost its page loads it again when shown again,
// and says that what it held is gone.
TEST_F(ProcessBlameTest, AnEarlierScreenThatLostItsPageLoadsItAgainWhenShown) {
    auto first = OpenForm("forms/form");
    WaitForLoads(1);
    Js(first, "window.held = 'typed'");
    OpenSpinningPageUntilEnded(1);
    driver().ChooseButton(hr::OkButtonText);
    engine().SetEvaluationLimit(10s);
    driver().GoBack();
    Advance(1s);
    WaitForPage(PageOf(first), "Form");
    EXPECT_TRUE(console.Contains(
        "The page's process had ended: the page is loaded again, and what it held is gone: " +
        pages.Url("/web/forms/form")));
    EXPECT_EQ(Js(first, "typeof window.held"), "undefined");
    EXPECT_TRUE(driver().Alerts().empty());
}

}  // namespace
