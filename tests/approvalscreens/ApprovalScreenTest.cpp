/*
 * Drives the approval list, the form, phone change and trip screens by taps on pages from a
 * loopback server, and checks where each tap leads. A tapped hrapp link makes the list read values
 * from its page by script and push a detail screen, whose own page is then handed those values.
 * The test pages keep what happened in script variables (reads, refreshes, data, phone), which the
 * tests read back through Js. Load counts add up over a whole test, so each later WaitForLoads
 * names a higher total. Two tests walk through the demo back office's pages, and the last two
 * start from the home screen without the fixture.
 */
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/HomeTexts.h"
#include "app/PhotoTexts.h"
#include "app/SharedTexts.h"
#include "app/ZerakUIAlertViewDelegate.h"
#include "platform/core/File.h"
#include "platform/graphics/PngCodec.h"
#include "platform/soap/SoapRuntime.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/HomeTestScreen.h"
#include "tests/app/WebScreenTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/RefusingPort.h"
#include "views/LoadingOverlay.h"
#include "web/ApprovalPhoneChangeViewController.h"
#include "web/ApprovalTexts.h"
#include "web/ApprovalTrip.h"
#include "web/EditFormViewController.h"
#include "web/ListTexts.h"
#include "web/PictureViewcontroller.h"
#include "web/QueryToApprovalViewController.h"
#include "web/TripApply.h"
#include "web/TripCancel.h"
#include "web/TripHistory.h"
#include "web/WebBridge.h"

namespace {

using namespace std::chrono_literals;

// The approval list as the company writes it: each row chooses its values, the page keeps a
// log of what the client read, in order.
const char* ApprovalListPage =
    R"PAGE(<html><head><title>Approvals</title></head><body style="margin-top: 120px">
<a href="hrapp://openform/" onclick="choose('A')">Form A</a> <a href="hrapp://openform/" onclick="choose('B')">Form B</a>
<a href="hrapp://openform/" onclick="choose('C')">Form C</a> <a href="hrapp://openform/" onclick="choose('D')">Form D</a>
<a href="hrapp://openform/" onclick="choose('a')">Form other</a>
<a href="hrapp://openphonechange/" onclick="choose('')">Phone</a>
<a href="hrapp://opentrip/" onclick="choose('')">Trip</a>
<a href="hrapp://back/">Back</a><a href="hrapp://unknown/x">Unknown command</a><a href="hrapp:openform">Short address</a>
<a href="other">Other page</a>
<script>
var kind = '', reads = [], refreshes = 0;
function choose(k) { kind = k; reads = []; }
function getField(n) { reads.push('f' + n); return n == 2 ? 'He said "hi" \'x\' é' : 'v' + n; }
function getPhoneValue(n) { reads.push('p' + n); return n == 14 ? '' : 'p' + n; }
function getFormKind() { reads.push('kind'); return kind; }
function getAttachmentName() { reads.push('att'); return 'ATT-1'; }
function refreshList() { refreshes++; }
</script></body></html>)PAGE";

// The counter lives in the page, so it starts at 0 with each load, and a refresh script that runs
// before the page is there leaves no trace in it.
const char* TripHistoryPage = R"PAGE(<html><head><title>Trips</title></head><body style="margin-top: 120px">
<a href="hrapp://canceltrip/">Cancel trip</a><a href="hrapp://back/">Back</a><a href="hrapp://unknown/">Unknown command</a>
<a href="other">Other page</a>
<script>var refreshes = 0; function refreshTrips() { refreshes++; }</script></body></html>)PAGE";
// The percent sign in the title is the place Titled fills, so it must stay the first one in this
// text. Both links stand on the apply page and on the cancel page alike, which lets a test tap a
// command that the screen around the page does not take.
const char* TripPage = R"PAGE(<html><head><title>%</title></head><body style="margin-top: 120px">
<a href="hrapp://back/">Back</a><a href="hrapp://canceltrip/">Cancel trip</a><a href="other">Other page</a></body></html>)PAGE";

// A form page that keeps what the screen hands it.
const char* FormPage = R"PAGE(<html><head><title>Form</title></head><body>
<script>var data = null, phone = null; function setPageData(r) { data = r; }
function setPhoneChange() { phone = Array.prototype.slice.call(arguments); }</script></body></html>)PAGE";

// The charset matters: the list page holds a raw é in a script string, and the tests compare it
// after it has passed through the client. The Connection header tells the client not to reuse the
// connection for its next request.
testsupport::CannedReply Page(int status, std::string body) {
    return testsupport::CannedReply(status, std::move(body), "text/html; charset=utf-8", 0,
                                    {{"Connection", "close"}});
}

// Replaces the first percent sign only. A page without one makes find return npos, and replace
// then throws std::out_of_range.
std::string Titled(const char* page, const std::string& title) {
    std::string text = page;
    text.replace(text.find('%'), 1, title);
    return text;
}

// The responder captures nothing, so it depends on no local of the caller and can serve any
// server, the foreign one included. Paths are compared without their query, which is why one entry
// answers for every user key.
void ServePages(testsupport::LoopbackServer& server) {
    server.SetResponder([](const testsupport::RecordedRequest& request) {
        const auto& path = request.Path;
        if (path == "/web/approvals/ApprovalList.html") return Page(200, ApprovalListPage);
        if (path == "/web/forms/EditForm.html" || path == "/web/forms/ApprovePhoneChange.html" ||
            path == "/web/forms/ApproveTrip.html")
            return Page(200, FormPage);
        // Stands for the bare web base address, which a form of an unknown kind ends up on because
        // its path is empty.
        if (path == "/web/") return Page(200, "<title>Base</title>");
        if (path == "/web/trips/TripHistory.html") return Page(200, TripHistoryPage);
        if (path == "/web/trips/TripApply.html") return Page(200, Titled(TripPage, "Apply"));
        if (path == "/web/trips/TripCancel.html") return Page(200, Titled(TripPage, "Cancel"));
        // The link "other" is relative, so it resolves beside the page that holds it:
        // /web/approvals/other from the list, /web/trips/other from the trip pages.
        if (path.ends_with("/other")) return Page(200, "<title>Other</title>");
        return Page(404, "<p>Not here</p>");
    });
}

class ApprovalScreenTest : public apptest::WebScreenTest {
  protected:
    // The base class has already built the server and the delegate when this runs. The key is set
    // here, before a test body opens a screen, because the screens' addresses carry it.
    ApprovalScreenTest() {
        ServePages(pages);
        delegate->UserKey = UserKey;
    }

    // The title is set before Push, which loads the view and shows the screen. An empty title is
    // not set at all, so the screen keeps whatever it has by itself.
    template <typename T>
    std::shared_ptr<T> Open(const std::string& title = {}) {
        auto screen = std::make_shared<T>();
        if (!title.empty()) screen->SetTitle(title);
        return Push(screen);
    }
    // Settling lets the uncovered screen do its work on reappearing, so a test can check the
    // refresh count or the toolbar right after this call.
    void Pop() {
        navigation->PopViewController(false);
        driver().Settle();
    }
    // Gives the path a screen should have for this user. It uses the client's own encoder, so it
    // checks which format was chosen; the encoding itself is checked by the literal addresses in
    // other tests, where the key reads u%201%26x%3D2%23%C3%A9.
    static std::string Encoded(const char* format) {
        return hr::webbridge::FormatText(format, {hr::webbridge::PercentEncode(UserKey)});
    }

    // Each special character would spoil an address if it went in raw: the ampersand would begin a
    // new parameter and the hash would cut the query off as a fragment. The é takes two bytes in
    // UTF-8 and so must become two escapes, %C3%A9.
    static constexpr const char* UserKey = "u 1&x=2#é";
};

TEST_F(ApprovalScreenTest, TheApprovalListLoadsTheUsersListAndRefreshesOnAppearanceAndButton) {
    auto list = Open<hr::QueryToApprovalViewController>(hr::FeatureTitle9);
    WaitForLoads(1);
    EXPECT_EQ(Js(list, "location.pathname"), "/web/approvals/ApprovalList.html");
    EXPECT_EQ(Js(list, "location.search"), "?userKey=u%201%26x%3D2%23%C3%A9");
    // The script is evaluated on the first appearance, even though the page has not loaded by
    // then. That early run cannot reach the page's counter, so two taps on the button give 2 and
    // not 3.
    EXPECT_EQ(PageOf(list)->EvaluatedScripts().front(), hr::ApprovalRefreshScript);
    EXPECT_EQ(list->NavigationItem()->Title(), hr::FeatureTitle9);
    EXPECT_TRUE(list->HidesBottomBarWhenPushed());
    EXPECT_TRUE(navigation->ToolbarHidden());
    EXPECT_EQ(list->Overlay, nullptr);
    EXPECT_EQ(list->App, delegate);

    auto refresh = list->NavigationItem()->RightBarButtonItem();
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->SystemItem(), platform::UIBarButtonSystemItem::Refresh);
    driver().Tap("Refresh");
    driver().Tap("Refresh");
    EXPECT_EQ(Js(list, "refreshes"), "2") << "the first ran before the page was there";

    // Back from a detail screen: once more.
    TapPage("Trip");
    ASSERT_NE(Top<hr::ApprovalTrip>(), nullptr);
    Pop();
    EXPECT_EQ(Js(list, "refreshes"), "3");
    EXPECT_TRUE(navigation->ToolbarHidden());

    // An ordinary link is left to the web view: it loads in place and no screen is pushed. This is
    // the second load of the same view, hence the total of 2 in the wait.
    TapPage("Other page");
    WaitForLoads(2);
    EXPECT_EQ(Js(list, "document.title"), "Other");
    EXPECT_EQ(navigation->TopViewController(), list);
    // With the list gone the plain root controller is on top, and the toolbar the list had hidden
    // must be back.
    Pop();
    EXPECT_FALSE(navigation->ToolbarHidden());
}

TEST_F(ApprovalScreenTest, TheListPlacesItsWebViewByTheStatusBarRule) {
    struct Case {
        const char* version;
        double top;
        double shorter;
    };
    // For 6.1 the web view starts 20 points above the view and is 20 points shorter, so a view 460
    // high would give a top of -20 and a height of 440. For 7.0 and 8.4 it fills the view. The
    // version is set before the screen is opened, since the screen places its web view while it
    // loads.
    for (const auto& c : {Case{"6.1", -20, 20}, Case{"7.0", 0, 0}, Case{"8.4", 0, 0}}) {
        SCOPED_TRACE(c.version);
        platform::UIDevice::CurrentDevice()->SetSystemVersion(c.version);
        // Opening settles the screen: its load may already be counted by then.
        const int loads = finished + failed;
        auto list = Open<hr::QueryToApprovalViewController>();
        WaitForLoads(loads + 1);
        const auto frame = list->View()->Frame();
        EXPECT_EQ(PageOf(list)->Frame(),
                  platform::CGRect(0, c.top, frame.Width(), frame.Height() - c.shorter));
        Pop();
    }
}

TEST_F(ApprovalScreenTest, TheFormCommandOpensTheFormOfEachKindWithTheRowsRecord) {
    struct Case {
        const char* link;
        std::string title;
        std::string path;
    };
    const std::vector<Case> cases{
        {"Form A", hr::ApprovalFormTitleA, Encoded(hr::ApprovalFormPathA)},
        {"Form B", hr::ApprovalFormTitleB, Encoded(hr::ApprovalFormPathB)},
        {"Form C", hr::ApprovalFormTitleC, Encoded(hr::ApprovalFormPathC)},
        {"Form D", hr::ApprovalFormTitleD, Encoded(hr::ApprovalFormPathD)},
        {"Form other", "", ""},  // kinds compare exactly: untitled, on the base address
    };
    auto list = Open<hr::QueryToApprovalViewController>();
    WaitForLoads(1);
    // The exact order in which the list asks its page for values, with the kind last. The link's
    // onclick runs before the navigation that carries the command, so choose() has already set the
    // kind and emptied the log when the client starts to read; each row therefore shows this same
    // log and nothing from the row before.
    const std::string reads = "f6,att,f2,p3,p4,f5,f10,f8,f13,f9,f16,f17,f18,f19,f20,f21,f22,kind";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        TapPage(c.link);
        auto form = Top<hr::EditFormViewController>();
        ASSERT_NE(form, nullptr) << Screen();
        EXPECT_EQ(Js(list, "reads.join()"), reads);
        EXPECT_EQ(form->PageTitle, c.title);
        EXPECT_EQ(form->PagePath, c.path);
        EXPECT_EQ(form->NavigationItem()->Title(), c.title);
        EXPECT_TRUE(form->ListPageValue.empty());
        const auto& record = form->FormInfo;
        // Two sources feed the record besides getField: field 1 comes from getAttachmentName, and
        // fields 3 and 4 from getPhoneValue, which is why they hold p3 and p4 rather than v3 and
        // v4.
        EXPECT_EQ(record.Field1, "ATT-1");
        EXPECT_EQ(record.Field2, "He said \"hi\" 'x' é");
        EXPECT_EQ(record.Field3, "p3");
        EXPECT_EQ(record.Field4, "p4");
        for (int n : {5, 6, 8, 9, 10, 13, 16, 17, 18, 19, 20, 21, 22})
            EXPECT_EQ(record.Field(n), "v" + std::to_string(n)) << n;
        // These six are not read from the page and must stay unset, which is different from an
        // empty string. Together with the 17 filled ones they make up fields 1 to 23.
        for (int n : {7, 11, 12, 14, 15, 23}) EXPECT_EQ(record.Field(n), std::nullopt) << n;

        WaitForPage(PageOf(form), c.path.empty() ? "Base" : "Form");
        if (c.path.empty()) {
            EXPECT_EQ(Js(form, "location.href"), delegate->WebBaseAddress);
        } else {
            // The query must arrive just as the path has it. Encoding it a second time would turn
            // each %20 into %2520 and fail here.
            EXPECT_EQ(Js(form, "location.search"), c.path.substr(c.path.find('?')));
            // The value has travelled from the list page through the client into a script call on
            // the form page. Both kinds of quote and the é would break or change that call if they
            // were not escaped on the way.
            EXPECT_EQ(Js(form, "data.Field1 + '|' + data.Field2"), "ATT-1|He said \"hi\" 'x' é");
        }
        Pop();
    }
    // One refresh for each return from a form, so five cases give 5.
    EXPECT_EQ(Js(list, "refreshes"), std::to_string(cases.size()));
}

TEST_F(ApprovalScreenTest, ThePhoneChangeAndTripCommandsOpenTheirApprovalScreens) {
    auto list = Open<hr::QueryToApprovalViewController>();
    WaitForLoads(1);
    TapPage("Phone");
    auto phone = Top<hr::ApprovalPhoneChangeViewController>();
    ASSERT_NE(phone, nullptr) << Screen();
    EXPECT_EQ(Js(list, "reads.join()"), "p1,p2,p3,p4,p5,p6,p7,p8,p9,p10,p11,p12,p13,p14");
    const std::vector<std::string> values{phone->Value1,  phone->Value2,  phone->Value3,  phone->Value4,
                                          phone->Value5,  phone->Value6,  phone->Value7,  phone->Value8,
                                          phone->Value9,  phone->Value10, phone->Value11, phone->Value12,
                                          phone->Value13, phone->Value14};
    // Only the first 13 follow the pattern, as the page answers an empty string for number 14.
    for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(values[i], "p" + std::to_string(i + 1));
    EXPECT_EQ(phone->Value14, "") << "an empty value is handed on as it is";
    EXPECT_EQ(phone->PageTitle, hr::PhoneChangeTitle);
    EXPECT_EQ(phone->PagePath, Encoded(hr::PhoneChangePathFormat));
    WaitForPage(PageOf(phone), "Form");
    EXPECT_EQ(Js(phone, "location.pathname + decodeURIComponent(location.search)"),
              std::string("/web/forms/ApprovePhoneChange.html?userKey=") + UserKey);
    // The page receives the values in another order than the list read them: there are 14
    // arguments, and the fifth is empty. Number 14 is the one value the list page gives as empty.
    EXPECT_EQ(Js(phone, "phone.join()"), "p1,p2,p3,p4,,p5,p6,p7,p8,p9,p10,p11,p12,p13");
    EXPECT_EQ(phone->NavigationItem()->Title(), hr::PhoneChangeTitle);
    Pop();

    TapPage("Trip");
    auto trip = Top<hr::ApprovalTrip>();
    ASSERT_NE(trip, nullptr) << Screen();
    EXPECT_EQ(trip->PageTitle, hr::TripApprovalTitle);
    EXPECT_EQ(trip->PagePath, Encoded(hr::TripApprovalPathFormat));
    WaitForPage(PageOf(trip), "Form");
    EXPECT_EQ(Js(trip, "location.pathname"), "/web/forms/ApproveTrip.html");
    EXPECT_EQ(trip->NavigationItem()->Title(), hr::TripApprovalTitle);
}

// The approval list alone takes the bridge scheme in any letter case (ASCII rules only); every
// screen here drops other commands and commands of pages from another site.
TEST_F(ApprovalScreenTest, TheBridgesActOnTheirOwnCommandsFromTheCompanysPagesOnly) {
    auto list = Open<hr::QueryToApprovalViewController>();
    WaitForLoads(1);
    const auto request = [](const std::string& address) {
        return platform::NSUrlRequest(platform::NSUrl::FromString(address));
    };
    const auto link = platform::UIWebViewNavigationType::LinkClicked;
    // The handler answers the web view's question whether to load the address. False means the
    // command was taken and nothing is loaded; true leaves the address to the web view. So HrApp
    // counts as the bridge scheme, while HRAPPS is a different scheme and is passed on like the
    // ordinary page address after it.
    EXPECT_FALSE(list->HandleApprovalCommand(PageOf(list), request("HrApp://opentrip/"), link));
    ASSERT_NE(Top<hr::ApprovalTrip>(), nullptr);
    Pop();
    EXPECT_TRUE(list->HandleApprovalCommand(PageOf(list), request("HRAPPS://opentrip/"), link));
    EXPECT_TRUE(list->HandleApprovalCommand(PageOf(list), request(pages.Url("/web/other")), link));
    EXPECT_EQ(navigation->TopViewController(), list);

    // Counted before the taps so that a dropped command is also shown to send nothing to the
    // server.
    const auto requests = pages.RequestCount();
    for (const char* name : {"Back", "Unknown command", "Short address"}) {
        SCOPED_TRACE(name);
        TapPage(name);
        EXPECT_EQ(navigation->TopViewController(), list);
    }
    EXPECT_EQ(pages.RequestCount(), requests);

    // Serves the very same pages from a second address, so the links and scripts are identical and
    // only the site differs. The commands that opened screens before must now do nothing.
    testsupport::LoopbackServer foreign{8, std::chrono::seconds(1)};
    ServePages(foreign);
    PageOf(list)->LoadRequest(request(foreign.Url("/web/approvals/ApprovalList.html")));
    WaitForLoads(2);
    for (const char* name : {"Trip", "Form A", "Phone"}) {
        TapPage(name);
        EXPECT_EQ(navigation->TopViewController(), list) << name;
    }
    // False with no new screen: the command from the foreign page is dropped, not handed to the
    // web view to load.
    EXPECT_FALSE(list->HandleApprovalCommand(PageOf(list), request("HRAPP://opentrip/"), link));
    EXPECT_EQ(navigation->TopViewController(), list);
    Pop();

    // The trip history compares the scheme exactly and has no back command.
    auto trips = Open<hr::TripHistory>();
    // The third load of this test, after the list's own page and the foreign one.
    WaitForLoads(3);
    // True means that the history does not see the upper-case address as a command and leaves it
    // to the web view, where the approval list would have taken it.
    EXPECT_TRUE(trips->HandleWebCommand(PageOf(trips), request("HRAPP://canceltrip/"), link));
    for (const char* name : {"Back", "Unknown command"}) {
        TapPage(name);
        EXPECT_EQ(navigation->TopViewController(), trips) << name;
    }
}

TEST_F(ApprovalScreenTest, TripsApplyAndCancelAndTheHistoryRefreshesOnReturn) {
    hr::UserProfileRecord profile;
    // The ampersand, the slash and the é show that the profile value is encoded as a parameter of
    // its own. A raw ampersand would end it after "Ops ".
    profile.Field6 = "Ops & Sales/é";
    delegate->UserProfile = profile;
    auto history = Open<hr::TripHistory>(hr::FeatureTitle5);
    WaitForLoads(1);
    EXPECT_EQ(Js(history, "location.pathname + location.search"),
              "/web/trips/TripHistory.html?userKey=u%201%26x%3D2%23%C3%A9");
    EXPECT_EQ(PageOf(history)->EvaluatedScripts().front(), hr::TripHistoryRefreshScript);
    EXPECT_EQ(PageOf(history)->Frame(), history->View()->Frame());
    EXPECT_EQ(history->NavigationItem()->Title(), hr::FeatureTitle5);
    EXPECT_TRUE(history->HidesBottomBarWhenPushed());
    EXPECT_TRUE(navigation->ToolbarHidden());

    const auto& items = history->NavigationItem()->RightBarButtonItems();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0]->CustomView(), history->AddButton);
    EXPECT_EQ(history->AddButton->AccessibilityIdentifier(), hr::AddTripButtonName);
    const auto add = platform::UIImage::FromFile(hr::AddButtonImage);
    ASSERT_NE(add, nullptr);
    // Compares the encoded pictures, because the button and this test may hold separate image
    // objects with the same content.
    EXPECT_EQ(history->AddButton->BackgroundImageForState(platform::UIControlState::Normal)->AsPNG(),
              add->AsPNG());

    driver().Tap(history->AddButton);
    driver().Settle();
    auto apply = Top<hr::TripApply>();
    ASSERT_NE(apply, nullptr) << Screen();
    WaitForPage(PageOf(apply), "Apply");
    EXPECT_EQ(Js(apply, "location.search"),
              "?userKey=u%201%26x%3D2%23%C3%A9&profile=Ops%20%26%20Sales%2F%C3%A9");
    EXPECT_EQ(apply->NavigationItem()->Title(), hr::TripApplyTitle);
    EXPECT_TRUE(apply->HidesBottomBarWhenPushed());
    EXPECT_EQ(PageOf(apply)->Frame(), apply->View()->Frame());
    EXPECT_TRUE(navigation->ToolbarHidden());
    TapPage("Cancel trip");  // not the apply page's command
    EXPECT_EQ(navigation->TopViewController(), apply);
    TapPage("Other page");
    WaitForPage(PageOf(apply), "Other");
    // The page reached by the link has no Back command, so the apply page is loaded again before
    // the test can leave through it.
    PageOf(apply)->LoadRequest(
        platform::NSUrlRequest(platform::NSUrl::FromString(pages.Url("/web/trips/TripApply.html"))));
    WaitForPage(PageOf(apply), "Apply");
    TapPage("Back");
    EXPECT_EQ(navigation->TopViewController(), history);
    // The loads inside the apply screen do not touch the history; only the return to it refreshes,
    // once.
    EXPECT_EQ(Js(history, "refreshes"), "1") << "the first ran before the page was there";
    EXPECT_TRUE(navigation->ToolbarHidden());

    TapPage("Cancel trip");
    auto cancel = Top<hr::TripCancel>();
    ASSERT_NE(cancel, nullptr) << Screen();
    WaitForPage(PageOf(cancel), "Cancel");
    // Cancelling sends the user key alone, without the profile that applying adds.
    EXPECT_EQ(Js(cancel, "location.search"), "?userKey=u%201%26x%3D2%23%C3%A9");
    EXPECT_EQ(cancel->NavigationItem()->Title(), hr::TripCancelTitle);
    EXPECT_TRUE(cancel->HidesBottomBarWhenPushed());
    EXPECT_EQ(PageOf(cancel)->Frame(), cancel->View()->Frame());
    TapPage("Back");
    EXPECT_EQ(navigation->TopViewController(), history);
    EXPECT_EQ(Js(history, "refreshes"), "2");
    EXPECT_TRUE(navigation->ToolbarHidden());
    Pop();
    EXPECT_FALSE(navigation->ToolbarHidden());

    // Without a profile the default record's value serves.
    delegate->UserProfile.reset();
    auto second = Open<hr::TripApply>();
    WaitForPage(PageOf(second), "Apply");
    // The default record may leave the field unset, and value_or then makes the expected parameter
    // empty.
    EXPECT_EQ(Js(second, "decodeURIComponent(location.search)"),
              std::string("?userKey=") + UserKey + "&profile=" + hr::UserProfileRecord{}.Field6.value_or(""));
}

TEST_F(ApprovalScreenTest, LoadFailuresShowTheNetworkAlertOnEveryScreen) {
    const testsupport::RefusingPort refusing;
    // Set before a screen is opened, so that each first load goes to a port that refuses
    // connections and ends as an error instead of a reply.
    delegate->WebBaseAddress = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/web/";
    // Functions and not ready screens, because each screen must be opened in its turn, after the
    // alert of the one before has been closed and that screen popped.
    const std::vector<std::function<std::shared_ptr<hr::WebPageScreen>()>> screens{
        [&] { return Open<hr::QueryToApprovalViewController>(); }, [&] { return Open<hr::TripHistory>(); },
        [&] { return Open<hr::TripApply>(); }, [&] { return Open<hr::TripCancel>(); }};
    for (std::size_t i = 0; i < screens.size(); ++i) {
        SCOPED_TRACE(i);
        auto screen = screens[i]();
        // Failures add up over the loop: the first screen waits for 1, the fourth for 4.
        WaitForLoads(static_cast<int>(i) + 1);
        EXPECT_EQ(AlertMessages(), (std::vector<std::string>{hr::NetworkErrorText}));
        EXPECT_EQ(screen->Overlay, nullptr);
        EXPECT_EQ(navigation->TopViewController(), screen);
        // The alert is closed before the next round, which expects exactly one message.
        driver().ChooseButton(hr::OkButtonText);
        Pop();
    }
}

// The demo back office's pages with the real screens: a person approves a leave form with a
// photo, and the list shows it approved.
TEST_F(ApprovalScreenTest, TheDemoApprovalListWalksToAFormWithAPhotoAndBack) {
    delegate->WebBaseAddress = office.WebBaseAddress();
    const auto text = [](const std::shared_ptr<hr::WebPageScreen>& screen, const std::string& id) {
        return Js(screen, "document.getElementById('" + id + "').textContent");
    };
    auto list = Open<hr::QueryToApprovalViewController>(hr::FeatureTitle9);
    WaitForLoads(1);
    EXPECT_EQ(text(list, "LEAVE-1042"), "Waiting");

    TapPage("Leave: Dana Lee, 3 days");
    auto form = Top<hr::EditFormViewController>();
    ASSERT_NE(form, nullptr) << Screen();
    WaitForPage(PageOf(form), "Form");
    EXPECT_EQ(form->NavigationItem()->Title(), hr::ApprovalFormTitleA);
    EXPECT_EQ(text(form, "field3"), "Dana Lee");

    TapPage("Take photo");
    driver().ChooseButton(hr::PhotoLibraryButtonText);
    const auto file = test.DataFolder() / "receipt.png";
    // The picture must be on disk before it is picked, as the picker is given only its path.
    platform::File::WriteAtomic(file, platform::PngCodec::Encode(testsupport::TwoColourPicture(
                                          60, 40, {220, 20, 20, 255}, {20, 20, 220, 255})));
    driver().PickPicture(file);
    driver().Settle();
    auto picture = Top<hr::PictureViewcontroller>();
    ASSERT_NE(picture, nullptr) << Screen();
    picture->textFileName->SetText("receipt");
    driver().Tap(picture->buttonSave);
    // Without an engine there is nothing to wait for, and the check for null also keeps the count
    // from being read through an empty pointer.
    WaitFor(
        [] {
            auto engine = platform::SoapRuntime::CurrentEngine();
            return !engine || engine->OutstandingCount() == 0;
        },
        "the upload");
    Advance(1s);
    const auto uploads = office.Requests(host::SoapService::HrService, "UploadPicture");
    ASSERT_EQ(uploads.size(), 1u);
    // The upload is filed under the row's own id, so the attachment name was carried from the list
    // through the form to the picture screen.
    EXPECT_EQ(uploads[0].Value("attachmentName"), "LEAVE-1042");
    EXPECT_EQ(navigation->TopViewController(), form);
    EXPECT_NE(Screen().find("View receipt.png"), std::string::npos) << Screen();

    TapPage("Submit");
    EXPECT_EQ(text(form, "result"), "Sent");
    TapPage("Back");
    EXPECT_EQ(navigation->TopViewController(), list);
    EXPECT_EQ(text(list, "LEAVE-1042"), "Approved");
    // Submitting one form must leave the other rows as they were.
    EXPECT_EQ(text(list, "OVERTIME-2207"), "Waiting");
    EXPECT_EQ(text(list, "refreshed"), "Refreshed 1 time");  // the first ran before the page was there

    TapPage("Phone number change: Chris Park");
    auto phone = Top<hr::ApprovalPhoneChangeViewController>();
    ASSERT_NE(phone, nullptr) << Screen();
    WaitForPage(PageOf(phone), "Phone number change");
    EXPECT_EQ(text(phone, "value4"), "New number: +1 555 0199");
    TapPage("Back");
    TapPage("Business trip: Dana Lee to Lyon");
    auto trip = Top<hr::ApprovalTrip>();
    ASSERT_NE(trip, nullptr) << Screen();
    WaitForPage(PageOf(trip), "Business trip");
    TapPage("Submit");
    TapPage("Back");
    EXPECT_EQ(text(list, "TRIP"), "Approved");
    EXPECT_TRUE(AlertMessages().empty());
}

TEST_F(ApprovalScreenTest, TheDemoTripPagesApplyAndCancel) {
    delegate->WebBaseAddress = office.WebBaseAddress();
    const auto text = [](const std::shared_ptr<hr::WebPageScreen>& screen, const std::string& id) {
        return Js(screen, "document.getElementById('" + id + "').textContent");
    };
    auto history = Open<hr::TripHistory>(hr::FeatureTitle5);
    WaitForLoads(1);
    driver().Tap(history->AddButton);
    driver().Settle();
    auto apply = Top<hr::TripApply>();
    ASSERT_NE(apply, nullptr);
    WaitForPage(PageOf(apply), "Apply for a trip");
    // The value is set by script instead of typed. The tag in it must come back as plain text in
    // the history, which the search for "Oslo <b>: waiting" on the screen shows.
    Js(apply, "document.getElementById('destination').value = 'Oslo <b>'");
    TapPage("Submit");
    EXPECT_EQ(text(apply, "result"), "Sent");
    TapPage("Back");
    EXPECT_EQ(navigation->TopViewController(), history);
    EXPECT_NE(Screen().find("Oslo <b>: waiting"), std::string::npos) << Screen();

    TapPage("Cancel the Lyon trip");
    auto cancel = Top<hr::TripCancel>();
    ASSERT_NE(cancel, nullptr);
    WaitForPage(PageOf(cancel), "Cancel a trip");
    TapPage("Cancel trip");
    TapPage("Back");
    EXPECT_EQ(text(history, "lyon"), "cancellation requested");
    // Two returns, from the apply and the cancel screen, give two refreshes.
    EXPECT_EQ(text(history, "refreshed"), "Refreshed 2 times");
}

TEST(ApprovalHomeTest, TheMenuOpensTripsAndApprovalsWithTheirTitles) {
    struct Case {
        const char* code;
        const char* title;
        bool trips;
    };
    for (const auto& c : {Case{hr::FeatureCode5, hr::FeatureTitle5, true},
                          Case{hr::FeatureCode9, hr::FeatureTitle9, false}}) {
        SCOPED_TRACE(c.title);
        hometest::HomeScreen screen;
        testsupport::LoopbackServer pages{8, std::chrono::seconds(1)};
        ServePages(pages);
        // The user has a single function, so the menu holds one entry and its code alone decides
        // which screen the tap opens.
        screen.Show(hometest::HomeScreen::User(hometest::HomeScreen::Functions({{c.code, "Entry"}})));
        screen.delegate->WebBaseAddress = pages.Url("/web/");
        screen.driver.Tap("Entry");
        screen.driver.Settle();
        auto top = screen.tabs->HomeNavigation->TopViewController();
        EXPECT_EQ(top->Title(), c.title);
        EXPECT_EQ(std::dynamic_pointer_cast<hr::TripHistory>(top) != nullptr, c.trips);
        EXPECT_EQ(std::dynamic_pointer_cast<hr::QueryToApprovalViewController>(top) != nullptr, !c.trips);
        EXPECT_TRUE(screen.tabs->TabBar()->Hidden());
        // Keeps the loop running until the opened screen has asked for its page, or for ten
        // seconds at most, before the server and the home screen are destroyed at the end of the
        // round.
        screen.test.Loop().RunUntil([&] { return pages.RequestCount() > 0; }, 10s);
    }
}

// Nothing in the client creates the alert delegate; its first button leads to the approval list.
TEST(ApprovalHomeTest, TheAlertDelegatesFirstButtonPushesTheApprovalListOnTheHomeTab) {
    hometest::HomeScreen screen;
    testsupport::LoopbackServer pages{8, std::chrono::seconds(1)};
    ServePages(pages);
    auto alert = std::make_shared<platform::UIAlertView>("New approvals", "", nullptr, "Show",
                                                         std::vector<std::string>{"Later"});
    auto delegate = std::make_shared<hr::ZerakUIAlertViewDelegate>();

    delegate->Clicked(*alert, 0);  // no home screen yet: nothing happens

    screen.Show(hometest::HomeScreen::User(hometest::HomeScreen::Functions({})));
    screen.delegate->WebBaseAddress = pages.Url("/web/");
    // Leaves the home tab first; otherwise the switch back to it by the first button could not be
    // seen.
    screen.tabs->SetSelectedIndex(1);
    screen.driver.Settle();
    // Index 1 is "Later": the selected tab stays and nothing is pushed on the home tab.
    delegate->Clicked(*alert, 1);
    screen.driver.Settle();
    EXPECT_EQ(screen.tabs->SelectedIndex(), 1u);
    EXPECT_EQ(screen.tabs->HomeNavigation->ViewControllers().size(), 1u);

    // Index 0 is "Show": the home tab is selected and the list is pushed on its navigation
    // controller.
    delegate->Clicked(*alert, 0);
    screen.driver.Settle();
    EXPECT_EQ(screen.tabs->SelectedIndex(), 0u);
    auto list = std::dynamic_pointer_cast<hr::QueryToApprovalViewController>(
        screen.tabs->HomeNavigation->TopViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(screen.tabs->TabBar()->Hidden()) << "the home screen's flag held for the push";
    EXPECT_FALSE(screen.tabs->HomeNavigation->NavigationBarHidden());
    // The wait comes before the look at the last request, since back() needs at least one recorded
    // request.
    screen.test.Loop().RunUntil([&] { return pages.RequestCount() > 0; }, 10s);
    EXPECT_EQ(pages.Requests().back().Path, "/web/approvals/ApprovalList.html");
}

}  // namespace
