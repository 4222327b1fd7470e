/*
 * Runs the schedule, leave, memo, salary and bulletin screens in a navigation controller against
 * canned pages, and checks what page, title, bars and alerts a person gets. The list screens read
 * the chosen key from their page when its bridge link is tapped and push a detail screen. The
 * salary detail gets the key through a script call, the bulletin detail through its page address.
 * Screens opened by the fixture have their loads counted; pushed detail screens do not, so those
 * are awaited by page title. The last tests reach two of the screens through the home menu and the
 * tab bar.
 */
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/HomeTexts.h"
#include "app/SharedTexts.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/HomeTestScreen.h"
#include "tests/app/WebScreenTest.h"
#include "tests/support/LoopbackServer.h"
#include "views/LoadingOverlay.h"
#include "web/BulletinDetail.h"
#include "web/BulletinList.h"
#include "web/LeaveInfoDetailViewController.h"
#include "web/MemoViewController.h"
#include "web/PageTexts.h"
#include "web/SalaryDetail.h"
#include "web/SalaryList.h"
#include "web/ScheduleViewController.h"

namespace {

using namespace std::chrono_literals;

// The company's pages for the standalone screens, with the functions and bridge links they use.
const char* SchedulePage = R"(<html><head><title>Schedule</title></head><body style="margin-top: 120px">
<a href="hrapp://openbranch/1">Branch</a>
<a href="other">Other page</a>
<script>var switches = 0; function switchView() { switches++; }</script></body></html>)";
const char* LeavePage = R"(<html><head><title>Leave</title></head><body style="margin-top: 120px">
<a href="other">Other page</a><a href="missing">Missing page</a></body></html>)";

// The list pages of the bridge screens: a chosen item, a refresh count and the bridge links.
const char* SalaryListPage = R"(<html><head><title>Salary</title></head><body style="margin-top: 120px">
<a href="hrapp://opensalary/2024-05" onclick="chosen = '2024-05 \'May\' &quot;x&quot;'">May</a>
<a href="hrapp://unknown/x">Unknown command</a><a href="HRAPP://opensalary/1">Upper scheme</a>
<a href="hrapp://opensalary?x=1">Query</a><a href="hrapp:opensalary">Short address</a>
<a href="other">Other page</a>
<script>var chosen = '', refreshes = 0; function getSalaryKey() { return chosen; }
function refreshList() { refreshes++; }</script></body></html>)";
// The variable stays null until the screen calls showSalary, so reading it shows both that the
// call came and which key it carried.
const char* SalaryDetailPage = R"(<html><head><title>Slip</title></head><body>
<script>var shown = null; function showSalary(key) { shown = key; }</script></body></html>)";
// This page has no getter function: the screen reads the global k. The click handler sets k before
// the link is followed, so the key is there when the bridge command arrives. The two working links
// differ in the closing slash, and both must open a bulletin.
const char* BulletinListPage = R"(<html><head><title>Bulletins</title></head><body style="margin-top: 120px">
<a href="hrapp://openbulletin/" onclick="k = 'b&1/?#é'">First</a>
<a href="hrapp://openbulletin" onclick="k = 'b-2'">Second</a>
<a href="hrapp://unknown/x">Unknown command</a><a href="HRAPP://openbulletin/1">Upper scheme</a>
<a href="hrapp://openbulletin?x=1">Query</a><a href="hrapp:openbulletin">Short address</a>
<a href="other">Other page</a>
<script>var k = '';</script></body></html>)";

testsupport::CannedReply PageReply(int status, std::string body) {
    return testsupport::CannedReply(status, std::move(body), "text/html; charset=utf-8", 0,
                                    {{"Connection", "close"}});
}

class PageScreenTest : public apptest::WebScreenTest {
  protected:
    PageScreenTest() {
        pages.SetResponder([](const testsupport::RecordedRequest& request) {
            if (request.Path == "/web/schedule/Schedule.html") return PageReply(200, SchedulePage);
            if (request.Path == "/web/leave/LeaveDetail.html") return PageReply(200, LeavePage);
            if (request.Path == "/web/salary/SalaryList.html") return PageReply(200, SalaryListPage);
            if (request.Path == "/web/salary/SalaryDetail.html") return PageReply(200, SalaryDetailPage);
            if (request.Path == "/web/bulletins/BulletinList.html") return PageReply(200, BulletinListPage);
            if (request.Path == "/web/bulletins/Bulletin.html")
                return PageReply(200, "<title>Bulletin</title>");
            // The pages link to "other" relative to their own folder, so the request may be
            // "/web/salary/other" or "/web/schedule/other". Matching the ending covers them with
            // one rule.
            if (request.Path.ends_with("/other")) return PageReply(200, "<title>Other</title>");
            return PageReply(404, "<p>Not here</p>");
        });
        // Holds characters that mean something in an address: unescaped, "&" would start a second
        // parameter and "#" would cut the query off. The tests expect the page to decode exactly
        // this text.
        delegate->UserKey = "u 1&x=2#é";
    }

    template <typename T>
    std::shared_ptr<T> Open(const std::string& title = {}) {
        auto screen = std::make_shared<T>();
        // An empty title is not set at all, so the screen's own title can be checked.
        if (!title.empty()) screen->SetTitle(title);
        return Push(screen);
    }
};

TEST_F(PageScreenTest, TheScheduleLoadsTheUsersPageAndItsButtonSwitchesTheView) {
    auto schedule = Open<hr::ScheduleViewController>(hr::FeatureTitle1);
    WaitForLoads(1);
    // The page decodes its own query, so the comparison fails if the key was sent unescaped or
    // escaped twice.
    EXPECT_EQ(PageOf(schedule)->EvaluateJavascript("decodeURIComponent(location.search)"),
              "?userKey=u 1&x=2#é");
    // The web view fills the whole view here.
    EXPECT_EQ(PageOf(schedule)->Frame(), schedule->View()->Frame());
    EXPECT_EQ(schedule->NavigationItem()->Title(), hr::FeatureTitle1);
    EXPECT_TRUE(navigation->ToolbarHidden());
    EXPECT_EQ(schedule->Overlay, nullptr);

    auto item = schedule->NavigationItem()->RightBarButtonItem();
    ASSERT_NE(item, nullptr);
    auto button = std::dynamic_pointer_cast<platform::UIButton>(item->CustomView());
    ASSERT_EQ(button, schedule->SwitchButton);
    const auto firstImage = platform::UIImage::FromFile(hr::ScheduleSwitchImage);
    const auto secondImage = platform::UIImage::FromFile(hr::ScheduleSwitchAltImage);
    ASSERT_TRUE(firstImage && secondImage) << "the bundle's switch images";
    const auto first = firstImage->AsPNG();
    const auto second = secondImage->AsPNG();
    ASSERT_NE(first, second);
    EXPECT_EQ(button->BackgroundImageForState(platform::UIControlState::Normal)->AsPNG(), first);
    // Expected image after each tap, starting from the first image: second, first, second.
    const std::vector<std::vector<std::uint8_t>> shown{second, first, second};
    for (std::size_t tap = 0; tap < shown.size(); ++tap) {
        driver().Tap(button);
        EXPECT_EQ(button->BackgroundImageForState(platform::UIControlState::Normal)->AsPNG(), shown[tap])
            << tap;
    }
    // Three taps must reach the page as three calls of switchView, one per tap.
    EXPECT_EQ(PageOf(schedule)->EvaluateJavascript("switches"), "3");
    // An odd number of taps leaves the toggle on the second image.
    EXPECT_FALSE(schedule->ShowingFirstImage);

    // A new appearance brings a new button with the first image; the toggle state stays.
    schedule->ViewWillAppear(false);
    EXPECT_NE(schedule->SwitchButton, button);
    EXPECT_EQ(schedule->SwitchButton->BackgroundImageForState(platform::UIControlState::Normal)->AsPNG(),
              first);

    navigation->PopViewController(false);
    driver().Settle();
    // Leaving the schedule shows the toolbar again, which it had hidden.
    EXPECT_FALSE(navigation->ToolbarHidden());
}

TEST_F(PageScreenTest, TheScheduleLoadsEveryAddressAndSilencesFailuresThatNameTheBranchCommand) {
    auto schedule = Open<hr::ScheduleViewController>();
    WaitForLoads(1);
    // The bridge scheme is an address like any other here: handed to the web view.
    EXPECT_TRUE(schedule->HandleShouldStartLoad(
        PageOf(schedule), platform::NSUrlRequest(platform::NSUrl::FromString("hrapp://openbranch/1")),
        platform::UIWebViewNavigationType::LinkClicked));
    TapPage("Other page");
    WaitForLoads(2);
    EXPECT_EQ(PageOf(schedule)->EvaluateJavascript("document.title"), "Other");

    for (const auto& [description, alerts] : std::vector<std::pair<std::string, std::size_t>>{
             {"Could not open hrapp://OpenBranch/1", 0}, {"openbranch", 0}, {"Connection refused", 1}}) {
        SCOPED_TRACE(description);
        // Starting a load first puts up an overlay, so the checks below show that a failure
        // removes it, with or without an alert.
        schedule->OnLoadStarted();
        schedule->OnLoadFailed(platform::NSError{"WebKit", 1, description});
        Advance(1s);
        EXPECT_EQ(schedule->Overlay, nullptr);
        EXPECT_FALSE(driver().Exists("busy"));
        EXPECT_EQ(AlertMessages().size(), alerts);
        if (alerts) driver().ChooseButton(hr::OkButtonText);
    }
}

TEST_F(PageScreenTest, TheLeavePageHasItsTitleAndLoadsItsLinksInPlace) {
    // The title given here must lose against the screen's own, which is checked below.
    auto leave = Open<hr::LeaveInfoDetailViewController>("Set by the opener");
    WaitForLoads(1);
    EXPECT_EQ(PageOf(leave)->EvaluateJavascript("decodeURIComponent(location.search)"), "?userKey=u 1&x=2#é");
    EXPECT_EQ(leave->NavigationItem()->Title(), hr::LeaveDetailTitle);
    // The screen asks for the bottom bar to be hidden, and the toolbar is hidden as well.
    EXPECT_TRUE(leave->HidesBottomBarWhenPushed());
    EXPECT_TRUE(navigation->ToolbarHidden());
    EXPECT_EQ(PageOf(leave)->Frame(), leave->View()->Frame());

    TapPage("Other page");
    WaitForLoads(2);
    EXPECT_EQ(PageOf(leave)->EvaluateJavascript("document.title"), "Other");
    EXPECT_TRUE(AlertMessages().empty());
    navigation->PopViewController(false);
    driver().Settle();
    EXPECT_TRUE(navigation->ToolbarHidden()) << "leaving does not show the toolbar";
}

// The address cannot be used for a load, so the alert must already be there when View returns. The
// screen is not pushed and nothing is awaited, as no load event would come.
TEST_F(PageScreenTest, AnUnusableBaseAddressShowsTheLoadFailureAlert) {
    delegate->WebBaseAddress = "not an address/";
    auto leave = std::make_shared<hr::LeaveInfoDetailViewController>();
    leave->View();
    EXPECT_EQ(AlertMessages(), (std::vector<std::string>{hr::NetworkErrorText}));
    EXPECT_EQ(leave->Overlay, nullptr);
}

TEST_F(PageScreenTest, TheMemoScreenShowsTheNavigationBarWithItsTitle) {
    // Hidden beforehand, so that a visible bar after the push is the screen's own doing.
    navigation->SetNavigationBarHidden(true, false);
    auto memo = std::make_shared<hr::MemoViewController>();
    navigation->PushViewController(memo, false);
    driver().Settle();
    EXPECT_FALSE(navigation->NavigationBarHidden());
    EXPECT_EQ(memo->NavigationItem()->Title(), hr::MemoTitle);
    // Hiding the bar once more and calling the appearance directly shows that the bar returns on
    // each appearance, not just on the first push.
    navigation->SetNavigationBarHidden(true, false);
    memo->ViewWillAppear(false);
    EXPECT_FALSE(navigation->NavigationBarHidden());
    navigation->PopViewController(false);
    driver().Settle();
    EXPECT_FALSE(navigation->NavigationBarHidden());
}

TEST_F(PageScreenTest, TheSalaryListOpensTheChosenSlipAndRefreshesOnEveryAppearance) {
    auto list = Open<hr::SalaryList>("Salary");
    WaitForLoads(1);
    EXPECT_EQ(PageOf(list)->EvaluateJavascript("decodeURIComponent(location.search)"), "?userKey=u 1&x=2#é");
    // The refresh script runs at the first appearance, before the page has loaded, so it has no
    // effect on the page's counter.
    EXPECT_EQ(PageOf(list)->EvaluatedScripts().front(), hr::SalaryListRefreshScript);
    EXPECT_EQ(list->NavigationItem()->Title(), "Salary");
    EXPECT_TRUE(list->HidesBottomBarWhenPushed());
    const auto requests = pages.RequestCount();

    TapPage("May");
    auto detail = std::dynamic_pointer_cast<hr::SalaryDetail>(navigation->TopViewController());
    ASSERT_NE(detail, nullptr);
    // The page writes the key with escaped single quotes and with &quot; entities. HTML turns the
    // entities into double quotes and the script drops the backslashes, which leaves 2024-05 'May'
    // "x".
    EXPECT_EQ(detail->SalaryKey, "2024-05 'May' \"x\"");
    // The bridge link must not navigate the list away from its page.
    EXPECT_EQ(PageOf(list)->EvaluateJavascript("document.title"), "Salary");
    // Waits for the title because the detail screen was pushed by the list and its loads are not
    // counted.
    WaitForPage(PageOf(detail), "Slip");
    // One more request is the detail page alone. The bridge address itself caused none, and the
    // key is not in the path.
    EXPECT_EQ(pages.RequestCount(), requests + 1);
    EXPECT_EQ(pages.Requests().back().Path, "/web/salary/SalaryDetail.html");
    EXPECT_EQ(PageOf(detail)->EvaluateJavascript("shown"), "2024-05 'May' \"x\"");
    EXPECT_EQ(detail->NavigationItem()->Title(), hr::SalaryDetailTitle);
    EXPECT_TRUE(navigation->ToolbarHidden());

    navigation->PopViewController(false);
    driver().Settle();
    // Coming back is the second appearance. The script now finds the page and raises the counter
    // from 0 to 1.
    EXPECT_EQ(PageOf(list)->EvaluateJavascript("refreshes"), "1")
        << "the first ran before the page was there";
    EXPECT_TRUE(navigation->ToolbarHidden());
}

TEST_F(PageScreenTest, TheBulletinListKeepsTheChosenKeyAndOpensEachBulletin) {
    auto list = Open<hr::BulletinList>();
    WaitForLoads(1);
    EXPECT_EQ(list->NavigationItem()->Title(), hr::BulletinsTabTitle);
    // The list keeps the bottom bar as a tab's first screen, while the detail screen below hides
    // it.
    EXPECT_FALSE(list->HidesBottomBarWhenPushed());
    EXPECT_EQ(PageOf(list)->Frame(), list->View()->Frame());
    // The first key has characters that must be escaped in an address. The second round shows that
    // a new choice replaces the key stored on the delegate.
    for (const auto& [link, key] :
         std::vector<std::pair<std::string, std::string>>{{"First", "b&1/?#é"}, {"Second", "b-2"}}) {
        SCOPED_TRACE(link);
        TapPage(link);
        EXPECT_EQ(delegate->SelectedBulletinKey, key);
        auto detail = std::dynamic_pointer_cast<hr::BulletinDetail>(navigation->TopViewController());
        ASSERT_NE(detail, nullptr);
        WaitForPage(PageOf(detail), "Bulletin");
        // The key travels in the address under "key". Decoding gives "?key=b&1/?#é" only if the
        // "&" and "#" were escaped on the way.
        EXPECT_EQ(PageOf(detail)->EvaluateJavascript("decodeURIComponent(location.search)"), "?key=" + key);
        EXPECT_EQ(detail->NavigationItem()->Title(), hr::BulletinDetailTitle);
        EXPECT_TRUE(detail->HidesBottomBarWhenPushed());
        navigation->PopViewController(false);
        driver().Settle();
        EXPECT_EQ(list->NavigationItem()->Title(), hr::BulletinsTabTitle);
        EXPECT_TRUE(navigation->ToolbarHidden());
    }
    // After two trips to a detail screen the list still shows its own page.
    EXPECT_EQ(PageOf(list)->EvaluateJavascript("document.title"), "Bulletins");
}

// The list screens share the bridge: only the exact scheme with the command as its own piece acts.
TEST_F(PageScreenTest, TheListBridgesSwallowOtherCommandsAndLoadOtherAddresses) {
    for (const bool salary : {true, false}) {
        SCOPED_TRACE(salary ? "salary" : "bulletins");
        std::shared_ptr<hr::WebPageScreen> list;
        // Both rounds share the fixture's counters, so they are reset to let each round wait for
        // loads 1 and 2.
        finished = failed = 0;
        if (salary) {
            list = Open<hr::SalaryList>();
        } else {
            list = Open<hr::BulletinList>();
        }
        WaitForLoads(1);
        const auto requests = pages.RequestCount();
        // "Unknown command" has a command the list does not know, "Query" has "opensalary?x=1" or
        // "openbulletin?x=1" as its command piece, and "Short address" has no third piece. All
        // three are stopped without a request or a new screen.
        for (const char* link : {"Unknown command", "Query", "Short address"}) {
            SCOPED_TRACE(link);
            TapPage(link);
            EXPECT_EQ(navigation->TopViewController(), list);
            EXPECT_EQ(pages.RequestCount(), requests);
        }
        // Another letter case is no bridge address: the web view gets it (and cannot load it).
        EXPECT_TRUE(list->HandleWebCommand(
            PageOf(list), platform::NSUrlRequest(platform::NSUrl::FromString("HRAPP://opensalary/1")),
            platform::UIWebViewNavigationType::LinkClicked));
        TapPage("Other page");
        WaitForLoads(2);
        EXPECT_EQ(PageOf(list)->EvaluateJavascript("document.title"), "Other");
        EXPECT_EQ(navigation->TopViewController(), list);
        navigation->PopViewController(false);
        driver().Settle();
    }
}

// The demo back office's pages with the real screens: what a person sees walking them.
TEST_F(PageScreenTest, TheDemoPagesWalkFromTheListsToTheirDetails) {
    // Set before the first screen opens, as a screen takes the address when its view loads.
    delegate->WebBaseAddress = office.WebBaseAddress();
    // The id is placed in the script as it is, so it must not contain a quote.
    const auto text = [](const std::shared_ptr<hr::WebPageScreen>& screen, const std::string& id) {
        return PageOf(screen)->EvaluateJavascript("document.getElementById('" + id + "').textContent");
    };

    auto schedule = Open<hr::ScheduleViewController>(hr::FeatureTitle1);
    WaitForLoads(1);
    EXPECT_EQ(text(schedule, "user"), "Schedule of u 1&x=2#é");
    driver().Tap(schedule->SwitchButton);
    // One tap on the switch button moves the demo page to its month view.
    EXPECT_EQ(text(schedule, "view"), "Month");
    navigation->PopViewController(false);

    auto salary = Open<hr::SalaryList>();
    // The waits count just the four screens opened here: schedule 1, salary list 2, bulletin list
    // 3, leave 4. The slip and the bulletin are awaited by title instead.
    WaitForLoads(2);
    TapPage("November 2026");
    auto slip = std::dynamic_pointer_cast<hr::SalaryDetail>(navigation->TopViewController());
    ASSERT_NE(slip, nullptr) << Screen();
    WaitForPage(PageOf(slip), "Salary slip");
    EXPECT_EQ(text(slip, "month"), "Salary slip 2026-11");
    EXPECT_EQ(text(slip, "net"), "3,310.50");
    navigation->PopViewController(false);
    driver().Settle();
    // The appearance before the page loaded left no trace, so the return from the slip is the
    // first refresh the page counts.
    EXPECT_EQ(text(salary, "refreshed"), "Updated 1 time");
    navigation->PopViewController(false);

    auto bulletins = Open<hr::BulletinList>();
    WaitForLoads(3);
    TapPage("New canteen menu");
    auto bulletin = std::dynamic_pointer_cast<hr::BulletinDetail>(navigation->TopViewController());
    ASSERT_NE(bulletin, nullptr) << Screen();
    WaitForPage(PageOf(bulletin), "Bulletin");
    EXPECT_EQ(text(bulletin, "subject"), "New canteen menu");
    navigation->PopViewController(false);
    // The first pop leaves the bulletin, this one leaves the list.
    navigation->PopViewController(false);

    auto leave = Open<hr::LeaveInfoDetailViewController>();
    WaitForLoads(4);
    EXPECT_EQ(text(leave, "user"), "Leave balance of u 1&x=2#é");
    EXPECT_TRUE(AlertMessages().empty());
}

TEST(HomeMenuPageTest, TheScheduleEntryOpensTheScheduleWithTheFeatureTitle) {
    hometest::HomeScreen screen;
    // The menu entry gets its caption "Roster" from the user's function list, while the opened
    // screen must show the fixed feature title. The different texts tell the two apart.
    screen.Show(hometest::HomeScreen::User(hometest::HomeScreen::Functions({{hr::FeatureCode1, "Roster"}})));
    testsupport::LoopbackServer pages{8, std::chrono::seconds(1)};
    // Answers any path with the same page, because the subject here is which screen opens and not
    // what it requests.
    pages.SetResponder([](const testsupport::RecordedRequest&) { return PageReply(200, SchedulePage); });
    // The address can be set after the home screen is shown, since the schedule is created by the
    // tap that follows.
    screen.delegate->WebBaseAddress = pages.Url("/web/");
    screen.driver.Tap("Roster");
    screen.driver.Settle();
    auto schedule = std::dynamic_pointer_cast<hr::ScheduleViewController>(
        screen.tabs->HomeNavigation->TopViewController());
    ASSERT_NE(schedule, nullptr);
    EXPECT_EQ(schedule->NavigationItem()->Title(), hr::FeatureTitle1);
}

TEST(HomeMenuPageTest, TheBulletinsTabShowsTheBulletinList) {
    hometest::HomeScreen screen;
    testsupport::LoopbackServer pages{8, std::chrono::seconds(1)};
    pages.SetResponder([](const testsupport::RecordedRequest&) { return PageReply(200, BulletinListPage); });
    screen.Show(hometest::HomeScreen::User(hometest::HomeScreen::Functions({})));
    // Setting the address this late works because the bulletin list's page loads when its tab is
    // chosen.
    screen.delegate->WebBaseAddress = pages.Url("/web/");
    screen.driver.Tap(hr::BulletinsTabTitle);
    screen.driver.Settle();
    // Indexes start at 0, so 2 is the third tab.
    EXPECT_EQ(screen.tabs->SelectedIndex(), 2u);
    EXPECT_FALSE(screen.driver.Exists(hr::RemindersTitle));  // the fourth tab is never shown
    auto list =
        std::dynamic_pointer_cast<hr::BulletinList>(screen.tabs->BulletinsNavigation->TopViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->NavigationItem()->Title(), hr::BulletinsTabTitle);
    ASSERT_NE(hr::WebPageScreenAccess::Page(*list), nullptr);
    // This test has no load counter, so it runs the loop until the server has seen a request, for
    // ten seconds at most. If none comes, the next assertion fails; it also fails on a second
    // request.
    screen.test.Loop().RunUntil([&] { return pages.RequestCount() > 0; }, 10s);
    ASSERT_EQ(pages.RequestCount(), 1u);
    EXPECT_EQ(pages.Requests().back().Path, "/web/bulletins/BulletinList.html");
}

}  // namespace
