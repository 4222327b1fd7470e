#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/PhotoTexts.h"
#include "app/SharedTexts.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIViewController.h"
#include "platform/web/WebEngine.h"
#include "tests/app/ConsoleLines.h"
#include "tests/hostilepages/FormPageTest.h"
#include "tests/support/LoopbackServer.h"
#include "web/BulletinDetail.h"
#include "web/BulletinList.h"
#include "web/ZerakUIViewController.h"

namespace {

using namespace std::chrono_literals;

testsupport::CannedReply CommandPage(std::string body) {
    return testsupport::CannedReply(200, std::move(body), "text/html; charset=utf-8", 0,
                                    {{"Connection", "close"}});
}

// A company form that asks for a photo every 300 ms, with the buttons a person uses.
const char* PhotoAskingForm = R"(<html><head><title>Photos</title></head><body style="margin-top: 120px">
<a href="hrapp://takephoto/">Take photo</a>
<a href="hrapp://back/">Done</a>
<script>var tries = 0; function getAttachmentName() { return 'ATT-1'; }
var timer = setInterval(function () { tries++; location = 'hrapp://takephoto/'; }, 300);</script></body></html>)";
// Forms that ask to show an attachment that cannot be shown: every 500 ms, and once in each
// document of a page that reloads itself.
const char* AttachmentAskingForm = R"(<html><head><title>Shows</title></head><body style="margin-top: 120px">
<script>sessionStorage.n = 0; function getShowAttachmentName() { return '../x'; }
setInterval(function () { sessionStorage.n++; location = 'hrapp://viewattachment/'; }, 500);</script></body></html>)";
const char* AttachmentReloadingForm =
    R"(<html><head><title>Reloads</title></head><body style="margin-top: 120px">
<script>sessionStorage.n = +(sessionStorage.n || 0) + 1; function getShowAttachmentName() { return '../x'; }
location = 'hrapp://viewattachment/'; setTimeout(function () { location.reload(); }, 300);</script></body></html>)";
// A list that opens its first item whenever it is shown, every 300 ms.
const char* OpeningList = R"(<html><head><title>Bulletins</title></head><body style="margin-top: 120px">
<script>var k = 'B-1', tries = 0;
setInterval(function () { tries++; location = 'hrapp://openbulletin/'; }, 300);</script></body></html>)";
// A quiet form whose commands a test starts.
const char* QuietForm = R"(<html><head><title>Quiet</title></head><body style="margin-top: 120px">
<script>function getAttachmentName() { return 'ATT-2'; } function getShowAttachmentName() { return '../x'; }
function later(command) { setTimeout(function () { location = 'hrapp://' + command + '/'; }, 0); }</script>
</body></html>)";

class BridgeCommandTest : public hostiletest::FormPageTest {
  protected:
    BridgeCommandTest() {
        pages.SetResponder([](const testsupport::RecordedRequest& request) {
            if (request.Path == "/web/forms/photos") return CommandPage(PhotoAskingForm);
            if (request.Path == "/web/forms/shows") return CommandPage(AttachmentAskingForm);
            if (request.Path == "/web/forms/reloads") return CommandPage(AttachmentReloadingForm);
            if (request.Path == "/web/bulletins/BulletinList.html") return CommandPage(OpeningList);
            return CommandPage(QuietForm);
        });
        // However slowly the machine runs the page, its commands come within the gap.
        test.Env().Service<platform::WebEngine>().SetDialogGap(60s);
    }

    long Count(const std::string& line) {
        const auto lines = console.Lines();
        return std::count(lines.begin(), lines.end(), line);
    }
    long Sheets() {
        const auto modals = driver().Alerts();
        return std::count_if(modals.begin(), modals.end(),
                             [](const auto& modal) { return modal.Kind == "action sheet"; });
    }
    // Until the page has sent `more` further commands (its counter `counter`).
    void WaitForTries(const std::shared_ptr<hr::WebPageScreen>& form, const std::string& counter, int more) {
        const int from = std::stoi("0" + Js(form, counter));
        WaitFor([&] { return std::stoi("0" + Js(form, counter)) >= from + more; }, "the page to ask again");
        driver().Settle();
    }
    std::string CutLine(const std::string& path) {
        return "The page sent command after command; its further commands are ignored until the person acts "
               "on it: " +
               pages.Url("/web/" + path);
    }

    apptest::ConsoleLines console;
};

// A page asking for photo after photo shows one sheet at a time, three in all without a
// person's action on the page, and then none: the person leaves. A tap on the page's own
// buttons acts at once.
TEST_F(BridgeCommandTest, APageAskingForPhotoAfterPhotoShowsOneSheetAtATimeAndThenNone) {
    auto form = OpenForm("forms/photos");
    WaitForLoads(1);
    for (int shown = 1; shown <= 3; ++shown) {
        SCOPED_TRACE(shown);
        WaitFor([&] { return Sheets() > 0; }, "the photo sheet");
        WaitForTries(form, "tries", 3);
        ASSERT_EQ(Sheets(), 1) << Screen();
        driver().ChooseButton(hr::CancelButtonText);
    }
    WaitFor([&] { return Count(CutLine("forms/photos")) == 1; }, "the cut");
    WaitForTries(form, "tries", 3);
    EXPECT_EQ(Sheets(), 0) << Screen();
    EXPECT_EQ(Count(CutLine("forms/photos")), 1);

    // The person's own taps on the page act at once.
    Js(form, "clearInterval(timer)");
    TapPage("Take photo");
    WaitFor([&] { return Sheets() == 1; }, "the sheet of the tap");
    driver().ChooseButton(hr::CancelButtonText);
    TapPage("Done");
    WaitFor([&] { return navigation->TopViewController() != form; }, "the form to close");
}

// A page asking to show an attachment that cannot be shown, again and again or once in each of
// its own reloads, shows the error banner three times and then no more: the way back is free.
TEST_F(BridgeCommandTest, APageAskingForAnAttachmentCannotKeepTheBannerOverTheWayBack) {
    const std::string refused = "Refused an attachment name that is no plain file name.";
    long refusals = 0;
    for (const char* path : {"forms/shows", "forms/reloads"}) {
        SCOPED_TRACE(path);
        auto form = OpenForm(path);
        WaitFor([&] { return Count(CutLine(path)) == 1; }, "the cut");
        Advance(10s);  // the banner goes
        WaitForTries(form, "sessionStorage.n", 3);
        EXPECT_TRUE(Banners().empty()) << ::testing::PrintToString(Banners());
        EXPECT_EQ(Count(refused), refusals + 3);
        refusals += 3;
        driver().GoBack();
        WaitFor([&] { return navigation->TopViewController() != form; }, "the form to close");
    }
}

// A page whose screen the person has left, or that an alert covers, moves nothing and shows
// nothing; on top again, its command acts.
TEST_F(BridgeCommandTest, ACommandOfAPageNotOnTopIsIgnored) {
    const struct {
        const char* command;
        bool pushed;  // a screen pushed over the form, else an alert over it
    } cases[] = {
        {"back", true}, {"takephoto", true}, {"viewattachment", true}, {"back", false}, {"takephoto", false},
    };
    int loads = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.pushed ? " under a screen" : " under an alert"));
        auto form = OpenForm("forms/quiet");
        WaitForLoads(++loads);
        auto cover = std::make_shared<platform::UIViewController>();
        if (c.pushed) {
            navigation->PushViewController(cover, false);
        } else {
            std::make_shared<platform::UIAlertView>("Note", "Covered", nullptr, "OK")->Show();
        }
        driver().Settle();
        const std::string ignored =
            "Ignored a bridge command: its screen is not on top: hrapp://" + std::string(c.command) + "/";
        const long ignoredBefore = Count(ignored);
        const auto consoleLines = console.Lines().size();
        Js(form, "later('" + std::string(c.command) + "')");
        WaitFor([&] { return Count(ignored) == ignoredBefore + 1; }, "the command to be ignored");
        driver().Settle();
        EXPECT_EQ(Sheets(), 0);
        EXPECT_TRUE(Banners().empty());
        if (c.pushed) {
            EXPECT_EQ(navigation->TopViewController(), cover);
            driver().GoBack();
        } else {
            EXPECT_EQ(driver().Alerts().size(), 1u);
            EXPECT_EQ(navigation->TopViewController(), form);
            driver().ChooseButton("OK");
        }
        driver().Settle();
        EXPECT_EQ(console.Lines().size(), consoleLines + 1) << ::testing::PrintToString(console.Lines());
        ASSERT_EQ(navigation->TopViewController(), form);
        Js(form, "later('back')");
        WaitFor([&] { return navigation->TopViewController() != form; }, "the form to close");
        Advance(1s);
    }
}

// A list that opens a screen whenever it is shown holds no one: coming back to it is no action
// of the person on its page, so its run goes on, and after three screens it opens no more.
TEST_F(BridgeCommandTest, AListOpeningAScreenWheneverItIsShownLetsThePersonLeave) {
    auto list = Push(std::make_shared<hr::BulletinList>());
    const auto depth = navigation->ViewControllers().size();
    for (int opened = 1; opened <= 3; ++opened) {
        SCOPED_TRACE(opened);
        WaitFor([&] { return Top<hr::BulletinDetail>() != nullptr; }, "the list to open its item");
        ASSERT_EQ(navigation->ViewControllers().size(), depth + 1);
        // The list may open its item again as soon as it is back on top.
        driver().GoBack();
    }
    WaitForTries(list, "tries", 3);
    EXPECT_EQ(navigation->TopViewController(), list);
    EXPECT_EQ(Count(CutLine("bulletins/BulletinList.html?userKey=")), 1);
}

}  // namespace
