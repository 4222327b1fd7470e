/*
 * Serves pages that keep breaking their own loading and drives a form screen through each,
 * checking how many alerts and console lines come of it. The fixture's constructor installs the
 * responders on both servers, so the test only has to open a path. Failures and console lines are
 * read as running totals, so each round notes where they stand before its page opens and judges
 * the difference.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/SharedTexts.h"
#include "platform/web/PageConsole.h"
#include "tests/app/ConsoleLines.h"
#include "tests/app/WebScreenTest.h"
#include "tests/hostilepages/FormPageTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RefusingPort.h"
#include "web/ZerakUIViewController.h"

namespace {

using namespace std::chrono_literals;

testsupport::CannedReply FailingPage(int status, std::string body) {
    return testsupport::CannedReply(status, std::move(body), "text/html; charset=utf-8", 0,
                                    {{"Connection", "close"}});
}

// Replaces the first occurrence of the marker only. The marker must be in the text: otherwise find
// gives npos and replace throws std::out_of_range.
std::string WithAddress(std::string text, const std::string& marker, const std::string& address) {
    text.replace(text.find(marker), marker.size(), address);
    return text;
}

// Pages whose loads fail again and again by their own doing (REFUSED stands for an address
// whose server refuses, FRAME for another site's page).
const char* RetryingPage = R"(<html><head><title>Retries</title></head><body style="margin-top: 120px">
<script>setInterval(function () { location = 'REFUSED'; }, 100);</script></body></html>)";
// The timer fires once per load, but each reload gets the same 404 body with its script, so the
// failures go on without an interval.
const char* ReloadingMissingPage =
    R"(<html><head><title>Missing</title></head><body style="margin-top: 120px">
<script>setTimeout(function () { location.reload(); }, 100);</script></body></html>)";
const char* FramingPage = R"(<html><head><title>Framed</title></head><body style="margin-top: 120px">
<iframe src="FRAME"></iframe></body></html>)";
// The framing page has no script of its own: it is the frame that keeps sending the top window to
// the refusing address.
const char* TopMovingFrame = R"(<html><body>
<script>setInterval(function () { top.location = 'REFUSED'; }, 100);</script></body></html>)";

class LoadFailureTest : public hostiletest::FormPageTest {
  protected:
    LoadFailureTest() {
        const std::string refusedAddress = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/x";
        const std::string frame = otherSite.Url("/frame");
        // The addresses are captured by value, as the responder is called after the constructor's
        // locals are gone.
        pages.SetResponder([refusedAddress, frame](const testsupport::RecordedRequest& request) {
            if (request.Path == "/web/forms/retries")
                return FailingPage(200, WithAddress(RetryingPage, "REFUSED", refusedAddress));
            if (request.Path == "/web/forms/missing") return FailingPage(404, ReloadingMissingPage);
            if (request.Path == "/web/forms/framed")
                return FailingPage(200, WithAddress(FramingPage, "FRAME", frame));
            return FailingPage(200, "<title>Form</title>");
        });
        otherSite.SetResponder([refusedAddress](const testsupport::RecordedRequest&) {
            return FailingPage(200, WithAddress(TopMovingFrame, "REFUSED", refusedAddress));
        });
    }

    // Counts over all lines gathered so far, so a caller compares two readings. Searching with
    // rfind from position 0 matches only at the start of a line.
    long FailureLines() {
        const auto lines = console.Lines();
        return std::count_if(lines.begin(), lines.end(), [](const auto& line) {
            return line.rfind("The page failed to load: ", 0) == 0;
        });
    }

    testsupport::RefusingPort refusing;
    testsupport::LoopbackServer otherSite{8, std::chrono::seconds(1)};
    apptest::ConsoleLines console;
};

// A page that fails to load again and again by itself shows one alert at a time; once the
// person has answered it, its own further failures show none (their console lines are a few,
// not one each), and the person leaves.
TEST_F(LoadFailureTest, APageFailingByItselfShowsOneAlertAndThePersonCanLeaveAfterAnsweringIt) {
    for (const char* path : {"forms/retries", "forms/missing", "forms/framed"}) {
        SCOPED_TRACE(path);
        const int before = failed;
        const long linesBefore = FailureLines();
        auto form = OpenForm(path);
        WaitFor([&] { return failed >= before + 4; }, "failures while the alert shows");
        driver().Settle();
        EXPECT_EQ(AlertMessages(), (std::vector<std::string>{hr::NetworkErrorText}));
        driver().ChooseButton(hr::OkButtonText);
        // Taken after the answer: three failures beyond this count show that the page was still
        // failing when no alert is expected.
        const int answered = failed;
        WaitFor([&] { return failed >= answered + 3; }, "failures after the answer");
        driver().Settle();
        EXPECT_TRUE(driver().Alerts().empty());
        // Covers both waits, at least 4 + 3 = 7 failures, while linesBefore takes off the lines of
        // earlier paths.
        EXPECT_LE(FailureLines() - linesBefore, platform::PageConsole::LinesPerSpell);
        driver().GoBack();
        WaitFor([&] { return navigation->TopViewController() != form; }, "the form to close");
        Advance(1s);
    }
}

}  // namespace
