/*
 * Drives the branch list and branch maintenance web screens against local page servers and checks
 * what passes between page script and native code. A tap on a list link hands the row's fields to
 * a new maintenance screen, which passes the record to its own page as JSON and, on request, the
 * device position. Most tests run on one fixture, whose shared switches make the server fail a
 * page. Expected values come from small helpers that spell out records, alerts and banners as
 * text. The last tests walk the demo back office's pages and open the list from the home menu.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "app/AppDelegate.h"
#include "app/HomeTexts.h"
#include "app/SharedTexts.h"
#include "platform/core/Locale.h"
#include "platform/sensors/PositionSource.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/WebScreenTest.h"
#include "tests/app/HomeTestScreen.h"
#include "tests/support/LoopbackServer.h"
#include "web/BranchInfo.h"
#include "web/BranchTexts.h"
#include "web/MaintainBranchInfoViewController.h"
#include "web/QueryBranchInfoViewController.h"

namespace {

using namespace std::chrono_literals;
using hr::BranchInfo;
using hr::MaintainBranchInfoViewController;
using hr::QueryBranchInfoViewController;

// The company's branch list: each row hands its values to choose(), then follows the bridge
// link; the page notes which fields the client read, in order.
const char* ListPage = R"HTML(<html><head><title>Branches</title></head><body style="margin-top: 120px">
<a href="hrapp://openbranch/" onclick="choose({f1: 'BR-1', f2: 'Head \'office\'', f3: 'Main St. 1', f4: '555-1',
  f5: 'Grace', f6: '116.1', f7: '39.2', f20: '300', f8: 'not read'})">First</a>
<a href="hrapp://openbranch/" onclick="choose({f1: 'BR-2', f2: 'West'})">Second</a>
<a href="hrapp://back/">Back</a>
<a href="hrapp://unknown/x">Unknown command</a>
<a href="other">Other page</a>
<script>var row = {}, reads = [], refreshes = 0;
function choose(values) { row = values; }
function getField(n) { reads.push(n); return row['f' + n]; }
function refreshList() { refreshes++; }</script></body></html>)HTML";

// The maintenance page: keeps every record handed to it and the location it receives.
const char* MaintenancePage = R"HTML(<html><head><title>Maintenance</title></head><body style="margin-top: 120px">
<a href="hrapp://sendlocation/">Send location</a>
<a href="hrapp://back/">Back</a>
<a href="hrapp://unknown/x">Unknown command</a>
<a href="next">Next page</a>
<script>var records = [], got = null;
function setPageData(record) { records.push(JSON.stringify(record)); }
function setLocation(longitude, latitude) { got = [typeof longitude, longitude, latitude]; }</script></body></html>)HTML";
const char* NextPage = R"HTML(<html><head><title>Next</title></head><body>
<script>var records = [];
function setPageData(record) { records.push(JSON.stringify(record)); }</script></body></html>)HTML";
// Another site's page with the same links: its commands must not reach the screen.
const char* ForeignPage = R"HTML(<html><head><title>Foreign</title></head><body style="margin-top: 120px">
<a href="hrapp://back/">Back</a><a href="hrapp://sendlocation/">Send location</a></body></html>)HTML";

// Builds an HTML reply with the given status. The charset is stated because the tests compare
// non-ASCII text, and the header asks for one connection per request.
testsupport::CannedReply Page(int status, std::string body) {
    return testsupport::CannedReply(status, std::move(body), "text/html; charset=utf-8", 0, {{"Connection", "close"}});
}

// Takes latitude first, as the position source does, while the page receives longitude first; keep
// the two orders apart when adding cases.
platform::CLLocation Fix(double latitude, double longitude) {
    platform::CLLocation fix;
    fix.Coordinate = {latitude, longitude};
    return fix;
}

// Spells out the JSON of an unfilled record, {"Field1":null, and so on up to "Field8":null},
// without blanks. Comparing it as plain text also pins the order of the fields, which a parsed
// object would not show as strictly.
std::string Nulls() {
    std::string json = "{";
    // Numbers start at 1, and the comma goes before each entry but the first, so none is left
    // dangling at the end.
    for (int number = 1; number <= BranchInfo::FieldCount; ++number)
        json += (number > 1 ? "," : "") + std::string("\"Field") + std::to_string(number) + "\":null";
    return json + "}";
}

// Fixture with canned pages on the base class's server and a second server for a foreign page.
// Tests open screens through OpenList and OpenMaintenance, which return once the page's title is
// there, so taps and scripts meet a loaded page.
class BranchScreenTest : public apptest::WebScreenTest {
  protected:
    BranchScreenTest() {
        // The lambda takes its own copy of the shared pointer, not this, so the switches live as
        // long as the responder does.
        pages.SetResponder([failures = failures](const testsupport::RecordedRequest& request) {
            // The failure switches are asked before the normal pages, so a raised switch wins:
            // with list set, BranchList.html answers 500 although a good page exists for the same
            // path.
            if (failures->list && request.Path.ends_with("BranchList.html")) return Page(500, "<p>Down</p>");
            if (failures->maintenance && request.Path.ends_with("BranchMaintenance.html")) return Page(404, "<p>Gone</p>");
            if (request.Path == "/web/branches/BranchList.html") return Page(200, ListPage);
            if (request.Path == "/web/branches/BranchMaintenance.html") return Page(200, MaintenancePage);
            if (request.Path == "/web/branches/next") return Page(200, NextPage);
            if (request.Path == "/web/branches/other") return Page(200, "<title>Other</title>");
            return Page(404, "<p>Not here</p>");
        });
        foreign.SetResponder([](const testsupport::RecordedRequest&) { return Page(200, ForeignPage); });
        // A key full of characters that have a meaning in an address. Unescaped, the & would start
        // a second parameter and the # would cut off the rest of the query, so the tests can tell
        // whether it was encoded.
        delegate->UserKey = "u 1&x=2#é";
        navigation->ViewControllers().front()->SetTitle("Root");  // the back button reads "Root", not "Back"
    }

    // Pushes the list without animation, lets the pending work run, then waits for the page titled
    // "Branches". The server addresses must be set before this call, since pushing starts the
    // load.
    std::shared_ptr<QueryBranchInfoViewController> OpenList() {
        auto list = std::make_shared<QueryBranchInfoViewController>();
        list->SetTitle(hr::FeatureTitle10);
        navigation->PushViewController(list, false);
        driver().Settle();
        WaitForPage(PageOf(list), "Branches");
        return list;
    }
    std::shared_ptr<MaintainBranchInfoViewController> OpenMaintenance(BranchInfo branch = {}) {
        auto screen = std::make_shared<MaintainBranchInfoViewController>();
        // The record has to be in place before the push, because the screen hands it to the page
        // when the load finishes. The default argument gives a record of nulls.
        screen->BranchInfo = std::move(branch);
        navigation->PushViewController(screen, false);
        driver().Settle();
        WaitForPage(PageOf(screen), "Maintenance");
        return screen;
    }
    // Flattens each open alert to "[title] message", so one comparison checks the number, the
    // order and the texts. An alert without a title starts with "[] ".
    std::vector<std::string> AlertLines() {
        std::vector<std::string> out;
        for (const auto& alert : driver().Alerts()) out.push_back("[" + alert.Title + "] " + alert.Message);
        return out;
    }
    platform::PositionSource& position() { return platform::PositionSource::Current(); }
    std::string NoLocationAlert() { return std::string("[] ") + hr::NoLocationText; }
    // The expected text of a location banner in the form title | message | kind, with error texts
    // for a page that did not take the location.
    std::string Banner(bool success) {
        return success ? std::string(hr::SuccessTitle) + " | " + hr::LocationSentText + " | success"
                       : std::string(hr::ErrorTitle) + " | " + hr::LocationFailedText + " | error";
    }

    // Shared with the page server's threads, which end after this fixture's own members.
    struct Failures {
        // Atomic because the test sets the switches on its own thread while the server's threads
        // read them. They are read per request, so set them before the screen is pushed.
        std::atomic<bool> list{false};
        std::atomic<bool> maintenance{false};
    };
    std::shared_ptr<Failures> failures = std::make_shared<Failures>();
    // A server of its own gives the foreign page an address apart from the company's pages, which
    // is what the screens have to tell apart.
    testsupport::LoopbackServer foreign{4, std::chrono::seconds(1)};
};

TEST(BranchInfoTest, ANewRecordIsEightNullsInOrderAndSetFieldsAreStrings) {
    EXPECT_EQ(BranchInfo().ToJson(), Nulls());
    BranchInfo branch;
    // Field(number) yields a reference, so this writes Field1 itself. The quotes would break the
    // JSON if they were not escaped, and the parse below would fail.
    branch.Field(1) = "say \"hi\" </script>";
    branch.Field8 = "";
    const auto object = nlohmann::ordered_json::parse(branch.ToJson());
    ASSERT_EQ(object.size(), 8u);
    EXPECT_EQ(object["Field1"], "say \"hi\" </script>");
    EXPECT_EQ(object["Field8"], "") << "an empty text is no null";
    EXPECT_TRUE(object["Field2"].is_null());
    // Valid numbers run from 1 to 8; the neighbours on both sides throw instead of touching
    // another field.
    EXPECT_THROW(branch.Field(9), std::out_of_range);
    EXPECT_THROW(branch.Field(0), std::out_of_range);
}

TEST_F(BranchScreenTest, TheListPicksEachBranchIntoItsOwnMaintenanceScreenAndRefreshesOnReturn) {
    auto list = OpenList();
    EXPECT_EQ(Js(list, "location.pathname"), "/web/branches/BranchList.html");
    EXPECT_EQ(Js(list, "decodeURIComponent(location.search)"), "?userKey=u 1&x=2#é");
    // The refresh script already runs at the first appearance, when no page is loaded that could
    // count it. That is why the page's counter is still 0 here and reads 1 after the first return.
    EXPECT_EQ(PageOf(list)->EvaluatedScripts().front(), hr::BranchListRefreshScript);
    EXPECT_EQ(list->NavigationItem()->Title(), hr::FeatureTitle10);
    EXPECT_TRUE(list->HidesBottomBarWhenPushed());
    EXPECT_TRUE(navigation->ToolbarHidden());
    EXPECT_EQ(PageOf(list)->Frame(), list->View()->Frame());
    // The starting point for the count at the end: each of the two picks loads one maintenance
    // page, so two more requests mean the list itself was not fetched again.
    const auto requests = pages.RequestCount();

    // A link to tap and the texts expected in Field1 to Field8, in that order.
    struct Pick {
        const char* link;
        std::vector<std::string> fields;
    };
    // Field8 is filled from the page's field 20, not 8: the first row has f20 '300' and a decoy f8
    // that must not turn up. The second row defines f1 and f2 alone, so getField gives undefined
    // for the other six.
    const std::vector<Pick> picks = {
        {"First", {"BR-1", "Head 'office'", "Main St. 1", "555-1", "Grace", "116.1", "39.2", "300"}},
        // What the page cannot give goes on as empty text.
        {"Second", {"BR-2", "West", "", "", "", "", "", ""}},
    };
    int refreshes = 0;
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.link);
        // Empties the page's log, so the next check sees the reads of this tap alone.
        Js(list, "reads = []");
        TapPage(pick.link);
        EXPECT_EQ(Js(list, "reads.join()"), "1,2,3,4,5,6,7,20");
        // The root, the list and one maintenance screen make three; a second push for the same tap
        // would give four.
        ASSERT_EQ(navigation->ViewControllers().size(), 3u) << "one maintenance screen per pick";
        auto maintenance = std::dynamic_pointer_cast<MaintainBranchInfoViewController>(navigation->TopViewController());
        ASSERT_NE(maintenance, nullptr);
        for (int number = 1; number <= BranchInfo::FieldCount; ++number)
            EXPECT_EQ(maintenance->BranchInfo.Field(number), pick.fields[static_cast<std::size_t>(number - 1)])
                << number;
        WaitForPage(PageOf(maintenance), "Maintenance");

        // Going back makes the list appear again, which runs the refresh script, this time in a
        // loaded page.
        navigation->PopViewController(false);
        driver().Settle();
        EXPECT_EQ(Js(list, "refreshes"), std::to_string(++refreshes)) << "the first ran before the page was there";
        EXPECT_TRUE(navigation->ToolbarHidden());
    }
    EXPECT_EQ(pages.RequestCount(), requests + 2) << "the list is refreshed, not reloaded";
}

// The list acts on its open command only: a back link on it is no command of the list's.
TEST_F(BranchScreenTest, TheScreensIgnoreOtherCommandsAndLoadOtherAddresses) {
    // A command that is ignored leaves the list on top of the stack, which is what the loop checks
    // after each tap.
    auto list = OpenList();
    for (const char* link : {"Back", "Unknown command"}) {
        SCOPED_TRACE(link);
        TapPage(link);
        EXPECT_EQ(navigation->TopViewController(), list);
    }
    TapPage("Other page");
    WaitForPage(PageOf(list), "Other");
    EXPECT_EQ(navigation->TopViewController(), list);

    auto maintenance = OpenMaintenance();
    TapPage("Unknown command");
    EXPECT_EQ(navigation->TopViewController(), maintenance);
    EXPECT_TRUE(AlertLines().empty());
    EXPECT_TRUE(Banners().empty());

    // Another site shown in the web view cannot leave the screen or ask for the location.
    position().SetFix(39.9042, 116.4074);
    // The fix is there on purpose: were the foreign page's send command accepted, a position would
    // be at hand and a banner would follow, as that page has no setLocation to take it. No banner
    // therefore means the command was dropped.
    driver().Settle();
    // The page's own script moves the web view to the other server, so the screen stays the same
    // while the site shown in it changes.
    Js(maintenance, "location.href = '" + foreign.Url("/foreign") + "'");
    WaitForPage(PageOf(maintenance), "Foreign");
    for (const char* link : {"Back", "Send location"}) {
        SCOPED_TRACE(link);
        TapPage(link);
        EXPECT_EQ(navigation->TopViewController(), maintenance);
        EXPECT_TRUE(Banners().empty());
    }
}

TEST_F(BranchScreenTest, TheRecordGoesToThePageAfterEveryFinishedLoad) {
    BranchInfo branch;
    branch.Field1 = "BR-9";
    branch.Field2 = "Zoë's \"place\"";
    branch.Field6 = "116.5";
    // The page stores JSON.stringify(record), so its text equals this one only if ToJson writes no
    // blanks, keeps the field order and leaves the ë unescaped.
    const auto json = branch.ToJson();
    auto screen = OpenMaintenance(branch);
    EXPECT_EQ(Js(screen, "location.pathname"), "/web/branches/BranchMaintenance.html");
    EXPECT_EQ(Js(screen, "decodeURIComponent(location.search)"), "?userKey=u 1&x=2#é");
    // Joining with | would show a second entry, so equality proves the record came exactly once.
    EXPECT_EQ(Js(screen, "records.join('|')"), json);
    EXPECT_EQ(Js(screen, "typeof JSON.parse(records[0])"), "object") << "an object, not a string";
    EXPECT_EQ(screen->NavigationItem()->Title(), hr::BranchMaintenanceTitle);
    EXPECT_TRUE(screen->HidesBottomBarWhenPushed());
    EXPECT_TRUE(navigation->ToolbarHidden());
    EXPECT_EQ(screen->Overlay, nullptr);
    EXPECT_FALSE(Busy());

    TapPage("Next page");
    WaitForPage(PageOf(screen), "Next");
    // The next page is a new document with an empty records list of its own, so the entry found
    // here was handed over after the second load.
    EXPECT_EQ(Js(screen, "records.join('|')"), json);
    EXPECT_FALSE(Busy());

    // A record nobody filled reaches the page as eight nulls.
    navigation->PopViewController(false);
    driver().Settle();
    auto empty = OpenMaintenance();
    EXPECT_EQ(Js(empty, "records.join('|')"), Nulls());
}

TEST_F(BranchScreenTest, WithoutAFixTheLocationCommandAlertsAndLeavesThePageAlone) {
    // The two ways to have no location: services on but no fix yet, and a fix at hand but services
    // off, in which case the manager must not start updating.
    struct Case {
        const char* name;
        bool servicesEnabled;
        bool fix;
    };
    for (const auto& c : std::vector<Case>{{"before the first fix", true, false}, {"services off", false, true}}) {
        SCOPED_TRACE(c.name);
        // Has to come before the screen opens, since its appearance decides whether the location
        // manager starts.
        position().SetServicesEnabled(c.servicesEnabled);
        if (c.fix) position().SetFix(39.9, 116.4);
        auto screen = OpenMaintenance();
        ASSERT_NE(screen->LocationManager, nullptr);
        EXPECT_EQ(screen->LocationManager->Updating(), c.servicesEnabled);
        EXPECT_EQ(screen->LocationManager->DesiredAccuracy(), platform::CLLocationManager::AccuracyBest);
        EXPECT_FALSE(screen->LastLocation);
        TapPage("Send location");
        EXPECT_EQ(AlertLines(), std::vector<std::string>{NoLocationAlert()});
        ASSERT_EQ(driver().Alerts().size(), 1u);
        // Closes the alert, so the next case starts with none and the count of one holds again.
        driver().ChooseButton(hr::OkButtonText);
        // The page's got is still null, which reads as empty text here; setLocation would have
        // replaced it with an array.
        EXPECT_EQ(Js(screen, "got"), "");
        EXPECT_TRUE(Banners().empty());
        navigation->PopViewController(false);
        driver().Settle();
    }
}

TEST_F(BranchScreenTest, TheLastFixGoesToThePageInBd09LongitudeFirstWithAPoint) {
    // Machine data: the coordinates keep their '.' in a comma locale.
    platform::Locale::SetCurrent(platform::Locale::CommaDecimal());
    position().SetFix(39.9042, 116.4074);
    auto screen = OpenMaintenance();
    ASSERT_TRUE(screen->LastLocation);
    TapPage("Send location");
    // The page got texts, not numbers, longitude first. Inside the China box another shift
    // precedes the BD-09 step: 116.4074 becomes 116.420046 and 39.9042 becomes 39.911865.
    EXPECT_EQ(Js(screen, "got.join('|')"), "string|116.420046|39.911865");
    EXPECT_EQ(Banners(), std::vector<std::string>{Banner(true)});
    EXPECT_TRUE(AlertLines().empty());

    // A batch: the last fix counts.
    screen->LocationManager->LocationsUpdated.Raise(
        *screen->LocationManager,
        std::vector<platform::CLLocation>{Fix(31.2304, 121.4737), Fix(48.85, 2.35), Fix(39.9087, 116.3975)});
    // The batch runs from the first city to the last one, and the third entry is kept.
    EXPECT_EQ(screen->LastLocation->Coordinate, (platform::CLLocationCoordinate2D{39.9087, 116.3975}));
    // Outside the China box only the BD-09 step moves the position: at most six decimals.
    screen->LocationManager->LocationsUpdated.Raise(*screen->LocationManager,
                                                    std::vector<platform::CLLocation>{Fix(31.2304, 121.4737), Fix(48.85, 2.35)});
    // The last entry, 48.85 and 2.35, lies outside the box: longitude 2.35 goes out as 2.356627
    // and latitude 48.85 as 48.856004.
    TapPage("Send location");
    EXPECT_EQ(Js(screen, "got.join('|')"), "string|2.356627|48.856004");
}

TEST_F(BranchScreenTest, APageThatDoesNotTakeTheLocationGetsTheErrorBanner) {
    position().SetFix(39.9042, 116.4074);
    auto screen = OpenMaintenance();
    // Three ways for the page to refuse: no function, a value that cannot be called, and a
    // function that throws. Each must end in the error banner, not in silence or an alert.
    for (const char* change : {"setLocation = undefined;", "setLocation = 5;",
                               "setLocation = function () { throw new Error('broken'); };"}) {
        SCOPED_TRACE(change);
        Js(screen, change);
        TapPage("Send location");
        EXPECT_EQ(Banners(), std::vector<std::string>{Banner(false)});
        EXPECT_TRUE(AlertLines().empty());
    }
}

TEST_F(BranchScreenTest, EachAppearanceStartsANewManagerFromNoFix) {
    position().SetFix(39.9042, 116.4074);
    auto screen = OpenMaintenance();
    ASSERT_TRUE(screen->LastLocation);
    // Holding the first manager keeps it alive after the screen drops it. It can still be asked
    // whether it stopped, and a new manager cannot reuse its address, so the comparison below is
    // reliable.
    const auto first = screen->LocationManager;
    EXPECT_TRUE(first->Updating());

    // A plain screen on top covers the maintenance screen without removing it, so coming back is a
    // second appearance of the same object.
    navigation->PushViewController(std::make_shared<platform::UIViewController>(), false);
    driver().Settle();
    EXPECT_FALSE(first->Updating()) << "stopped while the screen is covered";
    EXPECT_TRUE(screen->LastLocation) << "kept until the next appearance";
    EXPECT_FALSE(navigation->ToolbarHidden());

    // The device loses its fix meanwhile: the fix of the last appearance is gone too.
    position().ClearFix();
    navigation->PopViewController(false);
    driver().Settle();
    EXPECT_NE(screen->LocationManager, first);
    EXPECT_TRUE(screen->LocationManager->Updating());
    EXPECT_FALSE(screen->LastLocation);
    EXPECT_EQ(screen->NavigationItem()->Title(), hr::BranchMaintenanceTitle);
    TapPage("Send location");
    EXPECT_EQ(AlertLines(), std::vector<std::string>{NoLocationAlert()});
    driver().ChooseButton(hr::OkButtonText);

    // Systems before 6.0 report one location at a time.
    platform::UIDevice::CurrentDevice()->SetSystemVersion("5.1");
    position().SetFix(31.2304, 121.4737);
    // Called directly to start one more appearance without a push and pop. The system version and
    // the fix are set beforehand, so this appearance meets both.
    screen->ViewWillAppear(false);
    driver().Settle();
    ASSERT_TRUE(screen->LastLocation);
    EXPECT_EQ(screen->LastLocation->Coordinate, (platform::CLLocationCoordinate2D{31.2304, 121.4737}));
}

TEST_F(BranchScreenTest, BackLeavesTheMaintenanceScreen) {
    auto list = OpenList();
    TapPage("First");
    auto maintenance = std::dynamic_pointer_cast<MaintainBranchInfoViewController>(navigation->TopViewController());
    ASSERT_NE(maintenance, nullptr);
    // The Back link is part of the page, so it can be tapped only after the load.
    WaitForPage(PageOf(maintenance), "Maintenance");
    TapPage("Back");
    EXPECT_EQ(navigation->TopViewController(), list);
    // The test's own pointer keeps the popped screen alive, so its manager can be checked: leaving
    // the screen must stop it as covering it does.
    EXPECT_FALSE(maintenance->LocationManager->Updating());
    EXPECT_EQ(Js(list, "refreshes"), "1");
}

TEST_F(BranchScreenTest, ALoadFailureShowsTheAlertAndTheScreenStays) {
    failures->list = true;
    failures->maintenance = true;
    // Covers two statuses: the list fails with 500 and the maintenance page with 404, and both
    // must lead to the same alert.
    for (const bool isList : {true, false}) {
        SCOPED_TRACE(isList ? "list" : "maintenance");
        std::shared_ptr<hr::WebPageScreen> screen;
        if (isList) {
            screen = std::make_shared<QueryBranchInfoViewController>();
        } else {
            screen = std::make_shared<MaintainBranchInfoViewController>();
        }
        navigation->PushViewController(screen, false);
        driver().Settle();
        WaitFor([&] { return !driver().Alerts().empty(); }, "the load-failure alert");
        // Lets another second pass, so that a late second alert or a busy overlay that comes back
        // would be caught by the checks below.
        Advance(1s);
        EXPECT_EQ(AlertLines(), std::vector<std::string>{std::string("[") + hr::ErrorTitle + "] " + hr::NetworkErrorText});
        EXPECT_EQ(screen->Overlay, nullptr);
        EXPECT_FALSE(Busy());
        driver().ChooseButton(hr::OkButtonText);
        EXPECT_EQ(navigation->TopViewController(), screen);
        navigation->PopViewController(false);
        driver().Settle();
    }
}

// The demo back office's branch pages with the real screens: what a person walks.
TEST_F(BranchScreenTest, TheDemoPagesRecordABranchsLocation) {
    // Must come before OpenList: from here on the demo office serves the pages, and the fixture's
    // canned ones are out of play.
    delegate->WebBaseAddress = office.WebBaseAddress();
    const auto text = [](const std::shared_ptr<hr::WebPageScreen>& screen, const std::string& id) {
        return Js(screen, "document.getElementById('" + id + "').textContent");
    };
    position().SetFix(39.9087, 116.3975);
    auto list = OpenList();
    EXPECT_NE(Js(list, "document.body.innerText").find("Airport branch (BR-03): no location yet"), std::string::npos);
    TapPage("Airport branch");
    auto maintenance = std::dynamic_pointer_cast<MaintainBranchInfoViewController>(navigation->TopViewController());
    ASSERT_NE(maintenance, nullptr) << Screen();
    WaitForPage(PageOf(maintenance), "Branch maintenance");
    EXPECT_EQ(text(maintenance, "name"), "Airport branch (BR-03)");
    EXPECT_EQ(text(maintenance, "saved"), "No location recorded yet");

    TapPage("Use my location");
    EXPECT_EQ(Banners(), std::vector<std::string>{Banner(true)});
    // The coordinates are read back from the page and reused in the checks below, so the test
    // follows one pair of texts from the form to the store and the list without fixing the
    // numbers.
    const auto longitude = Js(maintenance, "document.getElementById('longitude').value");
    const auto latitude = Js(maintenance, "document.getElementById('latitude').value");
    EXPECT_EQ(text(maintenance, "status"), "Your location: " + longitude + ", " + latitude);
    // Without this check, two empty fields would also match the status text above and the rest of
    // the walk would prove little.
    ASSERT_FALSE(longitude.empty());

    TapPage("Save");
    // Saving goes through the server, so the status changes some time after the tap and has to be
    // waited for.
    WaitFor([&] { return text(maintenance, "status").starts_with("Saved"); }, "the location to be saved");
    EXPECT_EQ(text(maintenance, "status"),
              "Saved the location of Airport branch: " + longitude + ", " + latitude);
    EXPECT_EQ(text(maintenance, "saved"), "Recorded location: " + longitude + ", " + latitude);
    const auto saved = office.Data().BranchLocations();
    ASSERT_EQ(saved.count("BR-03"), 1u);
    // The store keeps longitude first, as the same texts the page showed, with no rounding or
    // reformatting on the way.
    EXPECT_EQ(saved.at("BR-03"), std::make_pair(longitude, latitude));
    EXPECT_NE(office.Data().StateJson().find("BR-03"), std::string::npos);

    TapPage("Back");
    EXPECT_EQ(navigation->TopViewController(), list);
    const auto line = "Airport branch (BR-03): " + longitude + ", " + latitude;
    // The list fetches its new state after the return, so its text may lag behind the pop.
    WaitFor([&] { return Js(list, "document.body.innerText").find(line) != std::string::npos; },
            "the list to show the new location");
    EXPECT_EQ(text(list, "refreshed"), "List refreshed 1 time");
    EXPECT_TRUE(AlertLines().empty());
}

TEST(HomeMenuBranchTest, TheBranchesEntryOpensTheBranchListWithTheFeatureTitle) {
    hometest::HomeScreen screen;
    platform::UIScreen::MainScreen()->SetBounds({0, 0, 375, 667});
    // The function arrives under the name "Offices", yet the tap below looks for FeatureTitle10:
    // the entry is chosen by its code and labelled with the app's own title.
    screen.Show(hometest::HomeScreen::User(hometest::HomeScreen::Functions({{hr::FeatureCode10, "Offices"}})));
    testsupport::LoopbackServer pages{8, std::chrono::seconds(1)};
    pages.SetResponder([](const testsupport::RecordedRequest&) { return Page(200, ListPage); });
    // Set before the tap, because opening the list starts the page request at once.
    screen.delegate->WebBaseAddress = pages.Url("/web/");
    screen.driver.Tap(hr::FeatureTitle10);
    screen.driver.Settle();
    auto list = std::dynamic_pointer_cast<QueryBranchInfoViewController>(screen.tabs->HomeNavigation->TopViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->NavigationItem()->Title(), hr::FeatureTitle10);
    // Runs the event loop until the request reaches the server, for at most 10 seconds; the check
    // after it then fails if none came or more than one did.
    screen.test.Loop().RunUntil([&] { return pages.RequestCount() > 0; }, 10s);
    ASSERT_EQ(pages.RequestCount(), 1u);
    EXPECT_EQ(pages.Requests().back().Path, "/web/branches/BranchList.html");
}

}  // namespace
