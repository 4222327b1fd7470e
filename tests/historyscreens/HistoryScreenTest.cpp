/*
 * Drives the form history and exception list screens through real page loads against a loopback
 * server, and checks their bar buttons, their bridge links and the forms these open. A test sets a
 * mode, waits for the page, taps links by their text and then inspects the top of the navigation
 * stack. The canned list page keeps the chosen row in script variables, which tests change and the
 * screens read back through getter scripts. Loads are tallied in `finished` and `failed`, so the
 * tally has to be read before the load it is to wait for. The user key and profile sit on the
 * shared app delegate, and loops that replace them put them back for the next round.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/AppDelegate.h"
#include "app/HomeTexts.h"
#include "app/SharedTexts.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/HomeTestScreen.h"
#include "tests/app/WebScreenTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RefusingPort.h"
#include "web/ApplyFormViewController.h"
#include "web/EditFormViewController.h"
#include "web/ExceptionViewController.h"
#include "web/HistoryTexts.h"
#include "web/LeaveInfoDetailViewController.h"
#include "web/ListTexts.h"
#include "web/QueryFormHistoryViewController.h"
#include "web/WebTexts.h"

namespace {

using namespace std::chrono_literals;

// A list page as the company writes them: a row's values go to choose() before the bridge
// link is followed; `rowValues` is the row every open link chooses (tests change it first).
const char* ListPage = R"HTML(<html><head><title>List</title></head><body style="margin-top: 120px">
<a href="hrapp://openform/" onclick="choose(rowValues)">Open form</a>
<a href="hrapp://openexception/9" onclick="choose(rowValues)">Open record</a>
<a href="hrapp://back/">Back</a>
<a href="hrapp://unknown/x">Unknown command</a>
<a href="hrapp://openform?x=1">Query</a>
<a href="hrapp:openform">Short address</a>
<a href="other">Other page</a>
<script>
var row = {}, refreshes = 0, loadedAt = String(Math.random());
var rowValues = {kind: 'C', status: '1', listValue: 'list \'value\'', attachment: 'att-1'};
for (var n = 1; n <= 23; n++) rowValues['f' + n] = 'v' + n;
function choose(values) { row = values; }
function value(v) { return v == null ? '' : String(v); }
function getField(n) { return value(row['f' + n]); }
function getFormKind() { return value(row.kind); }
function getListPageValue() { return value(row.listValue); }
function getAttachmentName() { return value(row.attachment); }
function getStatus() { return value(row.status); }
function refreshList() { refreshes++; }
</script></body></html>)HTML";
// Whatever the screen passes to setPageData stays in `data`, so a test can read the record back by
// script, for example data.Field22. Until that call `data` is null, and reading a member of it
// would raise a script error.
const char* FormPage = R"(<html><head><title>Form</title></head><body>
<script>var data = null; function setPageData(record) { data = record; }
function getAttachmentName() { return ''; }</script></body></html>)";

// The Connection: close header tells the client, by the rules of HTTP, not to reuse the connection
// for its next request.
testsupport::CannedReply Page(int status, std::string body) {
    return testsupport::CannedReply(status, std::move(body), "text/html; charset=utf-8", 0,
                                    {{"Connection", "close"}});
}

// Gives a server the same set of pages at fixed paths. It takes the server as a parameter because
// one test also needs a second server with identical content, where the site is the only
// difference.
void ServeLists(testsupport::LoopbackServer& server) {
    server.SetResponder([](const testsupport::RecordedRequest& request) {
        // The relative link `other` on a list page resolves to /web/history/other or
        // /web/exceptions/other. The prefix check below matches those too and would answer with
        // the list again, so this suffix has to be tested first.
        if (request.Path.ends_with("/other")) return Page(200, "<title>Other</title>");
        // Matches by prefix, so a made-up name such as /web/history/x gets the list as well. A
        // wrong list name therefore does not fail to load, and tests that care about the name
        // compare the recorded path.
        if (request.Path.starts_with("/web/history/") || request.Path.starts_with("/web/exceptions/"))
            return Page(200, ListPage);
        if (request.Path.starts_with("/web/forms/")) return Page(200, FormPage);
        if (request.Path == "/web/leave/LeaveDetail.html") return Page(200, "<title>Leave</title>");
        // Paths outside /web/, such as those under the /missing/ base address of the load failure
        // test, end here and produce an HTTP error instead of a refused connection.
        return Page(404, "<p>Not here</p>");
    });
}

// Holds a space, the query separators & and =, the fragment mark # and a letter outside ASCII. Put
// into an address unencoded, the key would be split at the & and cut off at the #.
constexpr const char* Key = "u 1&x=2#é";
// The same key percent-encoded byte by byte: the space becomes %20, & becomes %26, = becomes %3D,
// # becomes %23, and é becomes %C3%A9, its two UTF-8 bytes.
constexpr const char* EncodedKey = "u%201%26x%3D2%23%C3%A9";

// Field1 to Field5 hold distinct values with reserved characters in them, so an expected path
// shows both which field was used and that it was encoded. For example, "d#4" has to arrive as
// d%234, which can come from Field4 alone.
hr::UserProfileRecord Profile() {
    hr::UserProfileRecord profile;
    profile.Field1 = "g 1&x";
    profile.Field2 = "g/2";
    profile.Field3 = "s?3";
    profile.Field4 = "d#4";
    profile.Field5 = "o=5";
    return profile;
}

// The numbers of the record's fields that hold a value.
std::vector<int> SetFields(const hr::FormInfo& info) {
    std::vector<int> numbers;
    // Fields are numbered from 1, and the upper bound is included. The result comes out in
    // ascending order, so tests can compare it with a sorted list whatever order the fields were
    // filled in. Presence is what counts: a field holding an empty string would be listed too.
    for (int n = 1; n <= hr::FormInfo::FieldCount; ++n)
        if (info.Field(n)) numbers.push_back(n);
    return numbers;
}

class HistoryScreenTest : public apptest::WebScreenTest {
  protected:
    // The responder, key and profile are in place before a test creates a screen. The lists take
    // the profile while they load, so a value set later would not reach a screen that is already
    // open.
    HistoryScreenTest() {
        ServeLists(pages);
        delegate->UserKey = Key;
        delegate->UserProfile = Profile();
    }

    // Loads the screen's view (and so its page) in the mode, counts its loads, pushes it.
    template <typename T>
    std::shared_ptr<T> Open(const std::optional<std::string>& mode) {
        // Without a mode the screen keeps its own default, which lets tests check that default as
        // a case of its own. Mode is assigned before the push because the load started there picks
        // its page by it.
        auto screen = std::make_shared<T>();
        if (mode) screen->Mode = *mode;
        return Push(screen);
    }
    template <typename T>
    std::shared_ptr<T> OpenLoaded(const std::optional<std::string>& mode) {
        // The tally is read before the screen exists. Read after the push, it might already
        // include a fast reply, and the wait would then expect one load too many. With 2 finished
        // and 1 failed before, the wait is for a total of 4.
        const int before = finished + failed;
        auto screen = Open<T>(mode);
        WaitForLoads(before + 1);
        return screen;
    }
    // Taps the link and returns the scripts the screen ran in its page meanwhile.
    std::vector<std::string> TapAndRecord(const std::shared_ptr<hr::WebPageScreen>& screen,
                                          const std::string& link) {
        // Remembers the length of the page's script log and returns what was added behind it, so
        // scripts run during loading do not show. With 2 entries before the tap and 12 after it,
        // the 10 from index 2 on are returned. This relies on the log growing at its end.
        const auto before = PageOf(screen)->EvaluatedScripts().size();
        TapPage(link);
        const auto& all = PageOf(screen)->EvaluatedScripts();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }
    // Pops without animation and lets the driver settle, so that checks right after it see the
    // effects of the list coming back, such as its refresh or the toolbar's return.
    void PopTo(const std::shared_ptr<platform::UIViewController>& screen) {
        navigation->PopToViewController(screen, false);
        driver().Settle();
    }
};

TEST_F(HistoryScreenTest, EachModeLoadsItsListWithTheEncodedUserKey) {
    struct Case {
        bool history;
        std::optional<std::string> mode;
        std::string path;
    };
    // Both screens have a fallback. An unset mode and "a" give the overtime list on the history
    // screen; an unset mode and "LATEENTRY" give the missed punches on the exception screen.
    // Neither case shows an error page.
    const std::vector<Case> cases = {
        {true, hr::FormKindA, "/web/history/LeaveHistory.html"},
        {true, hr::FormKindB, "/web/history/OvertimeHistory.html"},
        {true, "a", "/web/history/OvertimeHistory.html"},
        {true, std::nullopt, "/web/history/OvertimeHistory.html"},
        {false, hr::ExceptionModeA, "/web/exceptions/MissedPunches.html"},
        {false, hr::ExceptionModeB, "/web/exceptions/LateArrivals.html"},
        {false, "LATEENTRY", "/web/exceptions/MissedPunches.html"},
        {false, std::nullopt, "/web/exceptions/MissedPunches.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + c.mode.value_or("(unset)"));
        std::shared_ptr<hr::WebPageScreen> screen;
        if (c.history) {
            screen = OpenLoaded<hr::QueryFormHistoryViewController>(c.mode);
        } else {
            screen = OpenLoaded<hr::ExceptionViewController>(c.mode);
        }
        // The list is the latest request the server saw, so the last recorded path belongs to the
        // screen just opened and not to an earlier case.
        EXPECT_EQ(pages.Requests().back().Path, c.path);
        // The query is read from the loaded page itself, which shows that the encoded key survived
        // the trip through the web view without being decoded or encoded twice.
        EXPECT_EQ(Js(screen, "location.search"), std::string("?userKey=") + EncodedKey);
        EXPECT_EQ(PageOf(screen)->Frame(), screen->View()->Frame());
        EXPECT_TRUE(screen->HidesBottomBarWhenPushed());
        EXPECT_TRUE(navigation->ToolbarHidden());
        EXPECT_EQ(screen->Overlay, nullptr);
        // Leaving the list has to bring the toolbar back for the root screen. The pop also gives
        // the next case the same starting point.
        PopTo(navigation->ViewControllers().front());
        EXPECT_FALSE(navigation->ToolbarHidden());
    }
}

TEST_F(HistoryScreenTest, TheBarButtonsFollowTheMode) {
    struct Case {
        std::optional<std::string> mode;
        bool leave;
    };
    const auto addImage = platform::UIImage::FromFile(hr::AddButtonImage);
    const auto balanceImage = platform::UIImage::FromFile(hr::LeaveBalanceImage);
    // Asserted rather than expected, because the comparisons below call AsPNG() through these
    // pointers.
    ASSERT_TRUE(addImage && balanceImage) << "the bundle's bar button images";
    // Only FormKindA gets the leave balance button. The other kind, an unknown mode and an unset
    // one share the bar with a single button.
    for (const auto& c : std::vector<Case>{
             {hr::FormKindA, true}, {hr::FormKindB, false}, {"a", false}, {std::nullopt, false}}) {
        SCOPED_TRACE(c.mode.value_or("(unset)"));
        auto history = OpenLoaded<hr::QueryFormHistoryViewController>(c.mode);
        const auto& items = history->NavigationItem()->RightBarButtonItems();
        // Stops here on a wrong count, since front() and back() on an empty list would be
        // undefined behaviour.
        ASSERT_EQ(items.size(), c.leave ? 2u : 1u);
        // The first item is the rightmost.
        EXPECT_EQ(items.back()->CustomView(), history->NewFormButton);
        if (c.leave) {
            EXPECT_EQ(items.front()->CustomView(), history->LeaveBalanceButton);
        }
        // The images are compared by their PNG bytes because the screen loads its own image
        // object; comparing pointers would fail even for the same picture.
        EXPECT_EQ(history->NewFormButton->BackgroundImageForState(platform::UIControlState::Normal)->AsPNG(),
                  addImage->AsPNG());
        // Checked in the overtime modes as well: the balance button exists and has its image
        // there, though it is not placed in the bar.
        EXPECT_EQ(
            history->LeaveBalanceButton->BackgroundImageForState(platform::UIControlState::Normal)->AsPNG(),
            balanceImage->AsPNG());
        EXPECT_EQ(driver().Exists("LeaveBalance"), c.leave);

        // The new form: its page from the profile taken when the list loaded, the key of now.
        delegate->UserProfile = hr::UserProfileRecord{};
        delegate->UserKey = "k2";
        // Chooses the row by script instead of tapping a link, which would leave the list. The new
        // form has to pick up this row's list value, and the quotes inside that value must arrive
        // unchanged.
        Js(history, "choose(rowValues)");
        driver().Tap("NewForm");
        driver().Settle();
        auto form = Top<hr::ApplyFormViewController>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->ListPageValue, "list 'value'");
        // Leave takes its group from Field1, so "g 1&x" becomes g%201%26x. Overtime takes it from
        // Field2, so "g/2" becomes g%2F2, and adds department from Field4 and office from Field5.
        if (c.leave) {
            EXPECT_EQ(form->PagePath, "forms/ApplyForm.html?form=leave&userKey=k2&group=g%201%26x");
            EXPECT_EQ(form->PageTitle, hr::NewFormTitleA);
        } else {
            EXPECT_EQ(
                form->PagePath,
                "forms/ApplyForm.html?form=overtime&userKey=k2&group=g%2F2&department=d%234&office=o%3D5");
            EXPECT_EQ(form->PageTitle, hr::NewFormTitleB);
        }
        WaitForPage(PageOf(form), "Form");
        EXPECT_EQ(form->NavigationItem()->Title(), form->PageTitle);
        PopTo(history);

        if (c.leave) {
            driver().Tap("LeaveBalance");
            driver().Settle();
            auto balance = Top<hr::LeaveInfoDetailViewController>();
            ASSERT_NE(balance, nullptr);
            // Only the end of loading is awaited here, so this step proves that the button opens
            // the right screen and not what its page shows.
            WaitFor([&] { return !PageOf(balance)->IsLoading(); }, "the leave page");
        }
        PopTo(navigation->ViewControllers().front());
        // The next case's list takes the profile as it loads, so the values replaced above have to
        // be restored before the loop opens it.
        delegate->UserProfile = Profile();
        delegate->UserKey = Key;
    }
}

TEST_F(HistoryScreenTest, AChosenFormOpensWithTheRowsValuesInTheEditingScreen) {
    struct Case {
        std::string mode;
        std::vector<std::string> scripts;
        std::vector<int> fields;
        std::string path;
        std::string title;
    };
    // The order is part of the test, because the recorded scripts are compared as a sequence.
    // Reordering the reads in the screen breaks the comparison even when the record comes out the
    // same.
    const std::vector<std::string> common = {
        hr::AttachmentNameScript, hr::FormField6Script,  hr::HistoryField8Script, hr::HistoryField19Script,
        hr::FormField20Script,    hr::FormField21Script, hr::FormField23Script,   hr::HistoryField22Script};
    // Builds one mode's full sequence from a copy of the shared reads, the mode's own reads and
    // the list value last. Leave gives 8 + 1 + 1 = 10 scripts, overtime 8 + 2 + 1 = 11.
    auto with = [&](std::vector<std::string> extra) {
        auto scripts = common;
        scripts.insert(scripts.end(), extra.begin(), extra.end());
        scripts.push_back(hr::ListPageValueScript);
        return scripts;
    };
    // The expected fields follow from the scripts: the attachment name fills Field1 and the field
    // reads fill the rest, while the list value goes to the screen and not into the record. That
    // leaves 9 fields for leave and 10 for overtime.
    const std::vector<Case> cases = {
        {hr::FormKindA,
         with({hr::HistoryField10Script}),
         {1, 6, 8, 10, 19, 20, 21, 22, 23},
         std::string("forms/EditForm.html?form=leave&userKey=") + EncodedKey + "&group=g%201%26x",
         hr::HistoryEditTitleA},
        {hr::FormKindB,
         with({hr::HistoryField11Script, hr::HistoryField12Script}),
         {1, 6, 8, 11, 12, 19, 20, 21, 22, 23},
         std::string("forms/EditForm.html?form=overtime&userKey=") + EncodedKey + "&group=g%2F2",
         hr::HistoryEditTitleB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto history = OpenLoaded<hr::QueryFormHistoryViewController>(c.mode);
        delegate->UserProfile.reset();  // taken when the list loaded
        // Counted after the list has loaded and before the tap, so that the later comparison
        // covers the form's request and a possible reload of the list.
        const auto requests = pages.RequestCount();
        EXPECT_EQ(TapAndRecord(history, "Open form"), c.scripts);
        auto form = Top<hr::EditFormViewController>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(SetFields(form->FormInfo), c.fields);
        // In the history lists Field1 comes from the row's attachment name, not from its f1, which
        // would have given "v1". The loop below therefore leaves out number 1.
        EXPECT_EQ(form->FormInfo.Field1, "att-1");
        for (int n : c.fields) {
            if (n != 1) {
                EXPECT_EQ(form->FormInfo.Field(n), "v" + std::to_string(n)) << n;
            }
        }
        EXPECT_EQ(form->ListPageValue, "list 'value'");
        EXPECT_EQ(form->PagePath, c.path);
        EXPECT_EQ(form->PageTitle, c.title);
        WaitForPage(PageOf(form), "Form");
        EXPECT_EQ(form->NavigationItem()->Title(), c.title);
        // Reads the record back from the form page. Field7 is not read in this list and must
        // arrive as null; a member left out of the record would read as undefined instead.
        EXPECT_EQ(Js(form, "data.Field22 + ',' + data.Field7"), "v22,null");

        // Back on the list: refreshed in place, not loaded again.
        const auto loadedAt = Js(history, "loadedAt");
        PopTo(history);
        EXPECT_EQ(Js(history, "refreshes"), "1");
        EXPECT_EQ(Js(history, "loadedAt"), loadedAt);
        EXPECT_EQ(pages.RequestCount(), requests + 1) << "only the form page";
        EXPECT_TRUE(navigation->ToolbarHidden());

        // The page's Back link leaves the list.
        TapPage("Back");
        // One controller left means the root alone, so the bridge's back command popped the list.
        EXPECT_EQ(navigation->ViewControllers().size(), 1u);
        // Restored after the list is gone, so that the next mode's list has a profile to take when
        // it loads.
        delegate->UserProfile = Profile();
    }
}

// Separates two situations. Without a profile the form addresses get placeholders: 0 for the
// group, - for department and office. With a profile whose members are unset, the value after the
// equals sign is simply empty.
TEST_F(HistoryScreenTest, AMissingProfileOpensFormsWithTheDefaultValues) {
    delegate->UserProfile.reset();
    auto history = OpenLoaded<hr::QueryFormHistoryViewController>(hr::FormKindB);
    TapPage("Open form");
    auto form = Top<hr::EditFormViewController>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PagePath,
              std::string("forms/EditForm.html?form=overtime&userKey=") + EncodedKey + "&group=0");
    // The same list serves both ways into a form, the link and the bar button, so the placeholders
    // are checked for the editing and the new form from one load.
    PopTo(history);
    driver().Tap("NewForm");
    driver().Settle();
    auto fresh = Top<hr::ApplyFormViewController>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->PagePath, std::string("forms/ApplyForm.html?form=overtime&userKey=") + EncodedKey +
                                   "&group=0&department=-&office=-");
    PopTo(navigation->ViewControllers().front());

    // A profile whose members the reply left out: empty values, no stop.
    delegate->UserProfile = hr::UserProfileRecord{std::nullopt, std::nullopt, std::nullopt,
                                                  std::nullopt, std::nullopt, std::nullopt};
    auto exceptions = OpenLoaded<hr::ExceptionViewController>(hr::ExceptionModeA);
    TapPage("Open record");
    auto record = Top<hr::EditFormViewController>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->PagePath,
              std::string("forms/EditForm.html?form=punchcorrection&userKey=") + EncodedKey + "&site=");
    PopTo(exceptions);
    // The key is read when a form opens, not when the list loads. Clearing it under an open list
    // therefore gives an empty userKey in the next form's address, and the form opens all the
    // same.
    delegate->UserKey.clear();
    TapPage("Open record");
    record = Top<hr::EditFormViewController>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->PagePath, "forms/EditForm.html?form=punchcorrection&userKey=&site=");
}

TEST_F(HistoryScreenTest, AnExceptionRecordOpensByModeAndFormKind) {
    // The order in which the screen reads the chosen row in mode A: the kind first, the list value
    // last. The kind and the list value fill no field and the status fills Field7, so these 11
    // scripts give 9 fields.
    const std::vector<std::string> modeA = {
        hr::FormKindScript,         hr::FormField13Script,      hr::ExceptionStatusScript,
        hr::FormField9Script,       hr::ExceptionField14Script, hr::ExceptionField15Script,
        hr::FormField16Script,      hr::FormField17Script,      hr::FormField18Script,
        hr::ExceptionField19Script, hr::ListPageValueScript};
    // The other mode runs the same sequence and then five more reads, which makes 16 scripts and
    // 14 fields. These extra reads come after the list value, so they are appended and not
    // inserted.
    auto modeB = modeA;
    for (const char* script : {hr::ExceptionField1Script, hr::FormField6Script, hr::FormField20Script,
                               hr::FormField23Script, hr::ExceptionField22Script})
        modeB.push_back(script);
    struct Case {
        std::string mode;
        std::string kind;
        std::string form;
        std::string title;
    };
    // The mode selects a pair of forms and the title, and the kind selects one of the pair.
    // FormKindC gives the correction form in both modes, and the other kinds tried here give
    // missedpunch or latearrival. A mode of "other" opens its record as ExceptionModeB does.
    const std::vector<Case> cases = {
        {hr::ExceptionModeA, hr::FormKindC, "punchcorrection", hr::ExceptionFormTitleA},
        {hr::ExceptionModeA, hr::FormKindD, "missedpunch", hr::ExceptionFormTitleA},
        {hr::ExceptionModeB, hr::FormKindC, "latecorrection", hr::ExceptionFormTitleB},
        {hr::ExceptionModeB, "c", "latearrival", hr::ExceptionFormTitleB},
        {"other", hr::FormKindC, "latecorrection", hr::ExceptionFormTitleB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode + " " + c.kind);
        auto list = OpenLoaded<hr::ExceptionViewController>(c.mode);
        delegate->UserProfile.reset();  // taken when the list loaded
        // Changes the row in the loaded page only. The next case loads the page again and starts
        // from the original rowValues, so nothing has to be undone. The kind is pasted into a
        // script string and must not contain a quote.
        Js(list, "rowValues.kind = '" + c.kind + "'");
        const bool a = c.mode == hr::ExceptionModeA;
        EXPECT_EQ(TapAndRecord(list, "Open record"), a ? modeA : modeB);
        auto form = Top<hr::EditFormViewController>();
        ASSERT_NE(form, nullptr);
        const std::vector<int> fieldsA = {7, 9, 13, 14, 15, 16, 17, 18, 19};
        const std::vector<int> fieldsB = {1, 6, 7, 9, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23};
        EXPECT_EQ(SetFields(form->FormInfo), a ? fieldsA : fieldsB);
        for (int n : a ? fieldsA : fieldsB) {
            // Field7 is left out because it does not hold the row's value: the status code is
            // turned into a text, checked below. Field1 stays in, since in this list it is the
            // row's own "v1" and not the attachment name.
            if (n != 7) {
                EXPECT_EQ(form->FormInfo.Field(n), "v" + std::to_string(n)) << n;
            }
        }
        EXPECT_EQ(form->FormInfo.Field7, hr::ExceptionStatusTextA);
        EXPECT_EQ(form->ListPageValue, "list 'value'");
        EXPECT_EQ(form->PageTitle, c.title);
        // The site comes from the profile's Field3, taken while the list loaded even though the
        // delegate's profile is gone by now: "s?3" is encoded to s%3F3.
        EXPECT_EQ(form->PagePath,
                  "forms/EditForm.html?form=" + c.form + "&userKey=" + EncodedKey + "&site=s%3F3");
        WaitForPage(PageOf(form), "Form");
        EXPECT_EQ(Js(form, "data.Field7"), hr::ExceptionStatusTextA);
        PopTo(list);
        EXPECT_EQ(Js(list, "refreshes"), "1");
        PopTo(navigation->ViewControllers().front());
        delegate->UserProfile = Profile();
    }
}

TEST_F(HistoryScreenTest, TheStatusCodeBecomesItsTextAndAnUnknownOneStaysUnset) {
    // One loaded list serves the whole loop. Coming back refreshes the page without reloading it,
    // so rowValues lives on and each round overwrites the status that the previous one set.
    auto list = OpenLoaded<hr::ExceptionViewController>(hr::ExceptionModeB);
    // The code has to match exactly. The page's default "1" yields the first text in the record
    // test, while "1 " with a trailing space matches nothing and is not trimmed.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {hr::ExceptionStatusA, hr::ExceptionStatusTextA},
        {hr::ExceptionStatusB, hr::ExceptionStatusTextB},
        {hr::ExceptionStatusC, hr::ExceptionStatusTextC},
        {"9", std::nullopt},
        {"", std::nullopt},
        {"1 ", std::nullopt},
    };
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE("code '" + code + "'");
        Js(list, "rowValues.status = '" + code + "'");
        TapPage("Open record");
        auto form = Top<hr::EditFormViewController>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->FormInfo.Field7, text);
        // An unknown code leaves out Field7 alone: the 14 fields of this mode become 13, and the
        // record still opens.
        EXPECT_EQ(SetFields(form->FormInfo).size(), text ? 14u : 13u);
        PopTo(list);
    }
}

TEST_F(HistoryScreenTest, TheBridgesCancelOtherCommandsAndObeyOnlyTheCompanysPages) {
    for (const bool history : {true, false}) {
        SCOPED_TRACE(history ? "history" : "exceptions");
        std::shared_ptr<hr::WebPageScreen> list;
        if (history) {
            list = OpenLoaded<hr::QueryFormHistoryViewController>(hr::FormKindA);
        } else {
            list = OpenLoaded<hr::ExceptionViewController>(hr::ExceptionModeB);
        }
        const auto requests = pages.RequestCount();
        // The other screen's open command is unknown here too.
        for (const char* link :
             {"Unknown command", "Query", "Short address", history ? "Open record" : "Open form"}) {
            SCOPED_TRACE(link);
            TapPage(link);
            EXPECT_EQ(navigation->TopViewController(), list);
        }
        // An unchanged count shows that none of the refused links turned into a page request.
        EXPECT_EQ(pages.RequestCount(), requests);
        // Asks the handler directly, with the scheme in capitals. The result is true on both
        // screens, and the checks further down still find the list on top, so true does not mean
        // that a form was opened.
        EXPECT_TRUE(list->HandleWebCommand(
            PageOf(list), platform::NSUrlRequest(platform::NSUrl::FromString("HRAPP://openform/")),
            platform::UIWebViewNavigationType::LinkClicked));

        // The same page from another site: its commands are dropped.
        testsupport::LoopbackServer foreign{8, std::chrono::seconds(1)};
        // The second server listens on another port with identical pages and paths, so a link that
        // works on the first one and does nothing here was judged by the site it came from.
        ServeLists(foreign);
        // Read before LoadRequest, for the same reason as in OpenLoaded: a quick load must not be
        // counted before the wait begins.
        const int foreignLoads = finished + failed;
        PageOf(list)->LoadRequest(
            platform::NSUrlRequest(platform::NSUrl::FromString(foreign.Url("/web/history/x"))));
        WaitForLoads(foreignLoads + 1);
        for (const char* link : {"Open form", "Open record", "Back"}) {
            TapPage(link);
            EXPECT_EQ(navigation->TopViewController(), list) << link;
        }

        // Other addresses load in the screen.
        const int loads = finished + failed;
        // The list on screen now comes from the foreign server, so the relative link leads there
        // too. Plain addresses are followed although that site's bridge commands are dropped.
        TapPage("Other page");
        WaitForLoads(loads + 1);
        EXPECT_EQ(Js(list, "document.title"), "Other");
        EXPECT_EQ(navigation->TopViewController(), list);
        EXPECT_TRUE(AlertMessages().empty());
        PopTo(navigation->ViewControllers().front());
    }
}

TEST_F(HistoryScreenTest, TheExceptionPagesBackLinkLeavesTheList) {
    auto list = OpenLoaded<hr::ExceptionViewController>(hr::ExceptionModeA);
    TapPage("Back");
    EXPECT_EQ(navigation->ViewControllers().size(), 1u);
    EXPECT_FALSE(navigation->ToolbarHidden());
}

TEST_F(HistoryScreenTest, LoadFailuresShowTheNetworkAlert) {
    const testsupport::RefusingPort refusing;
    const std::string refused = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/";
    for (const bool history : {true, false}) {
        // Three ways to fail: a port that refuses the connection, a server that answers 404, and a
        // base that does not form an address. An HTTP error page counts as a failure too, even
        // though the server replied.
        for (const auto& base : {refused, pages.Url("/missing/"), std::string("not an address/")}) {
            SCOPED_TRACE(base + (history ? " history" : " exceptions"));
            delegate->WebBaseAddress = base;
            const int loads = finished + failed;
            std::shared_ptr<hr::WebPageScreen> list;
            if (history) {
                list = Open<hr::QueryFormHistoryViewController>(hr::FormKindA);
            } else {
                list = Open<hr::ExceptionViewController>(hr::ExceptionModeA);
            }
            // With a base that is no address no load starts, so neither counter would move and the
            // wait could not be met. The alert has to be there right after the screen opens.
            if (base != "not an address/") WaitForLoads(loads + 1);
            // Compares the whole list, so a second alert for the same failure would be noticed as
            // well.
            EXPECT_EQ(AlertMessages(), (std::vector<std::string>{hr::NetworkErrorText}));
            EXPECT_EQ(list->Overlay, nullptr);
            // The alert is dismissed before the next round, and closing it must leave the list on
            // screen and not pop it.
            driver().ChooseButton(hr::OkButtonText);
            EXPECT_EQ(navigation->TopViewController(), list);
            PopTo(navigation->ViewControllers().front());
        }
    }
}

TEST_F(HistoryScreenTest, OnOlderSystemsTheExceptionListStartsUnderTheStatusBar) {
    for (const auto& [version, older] :
         std::vector<std::pair<std::string, bool>>{{"6.1", true}, {"7.0", false}}) {
        SCOPED_TRACE(version);
        // Set before the view is first requested, because the page gets its frame while the view
        // loads.
        platform::UIDevice::CurrentDevice()->SetSystemVersion(version);
        auto exceptions = std::make_shared<hr::ExceptionViewController>();
        exceptions->Mode = hr::ExceptionModeA;
        const auto frame = exceptions->View()->Frame();
        // On 6.1 the page begins 20 points above the view and is 20 points shorter: a view 480
        // points high gets a page at y = -20 with a height of 460. On 7.0 it fills the view from
        // the top.
        EXPECT_EQ(PageOf(exceptions)->Frame(),
                  older ? platform::CGRect(0, -20, frame.Width(), frame.Height() - 20)
                        : platform::CGRect(0, 0, frame.Width(), frame.Height()));
        auto history = std::make_shared<hr::QueryFormHistoryViewController>();
        const auto historyFrame = history->View()->Frame();
        EXPECT_EQ(PageOf(history)->Frame(), historyFrame) << "the same on every system";
        // Asking for the views started both loads although neither screen was pushed. Waiting lets
        // them end before the screens go out of scope with this round.
        WaitFor([&] { return !PageOf(exceptions)->IsLoading() && !PageOf(history)->IsLoading(); },
                "the pages");
    }
}

// The demo back office's pages with the real screens: what a person sees walking them.
TEST_F(HistoryScreenTest, TheDemoPagesWalkFromTheListsToTheForms) {
    // Replaces the canned pages by those of the demo office. It has to happen before the first
    // list opens, since the base address goes into the list's request.
    delegate->WebBaseAddress = office.WebBaseAddress();
    const auto text = [](const std::shared_ptr<hr::WebPageScreen>& screen, const std::string& id) {
        return Js(screen, "document.getElementById('" + id + "').textContent");
    };
    auto leave = OpenLoaded<hr::QueryFormHistoryViewController>(hr::FormKindA);
    EXPECT_EQ(Js(leave, "document.title"), "Leave forms");
    TapPage("Annual leave, 3 to 5 November (approved)");
    auto form = Top<hr::EditFormViewController>();
    ASSERT_NE(form, nullptr) << Screen();
    WaitForPage(PageOf(form), "Form");
    // The page shows the key and the group in their original spelling, so what the app encoded was
    // decoded again by the page without loss.
    EXPECT_EQ(text(form, "request"), "form: leave, userKey: u 1&x=2#é, group: g 1&x");
    EXPECT_NE(text(form, "details").find("Field6: Annual leave"), std::string::npos);
    TapPage("Back");
    EXPECT_EQ(navigation->TopViewController(), leave);
    EXPECT_EQ(text(leave, "refreshed"), "Updated 1 time");
    driver().Tap("NewForm");
    driver().Settle();
    auto fresh = Top<hr::ApplyFormViewController>();
    ASSERT_NE(fresh, nullptr);
    WaitForPage(PageOf(fresh), "New form");
    // The first Back returns from the new form to the list, the second leaves the list for the
    // root.
    TapPage("Back");
    TapPage("Back");
    EXPECT_EQ(navigation->ViewControllers().size(), 1u);

    auto overtime = OpenLoaded<hr::QueryFormHistoryViewController>(hr::FormKindB);
    EXPECT_EQ(Js(overtime, "document.title"), "Overtime forms");
    TapPage("12 November, 18:00 to 21:00 (approved)");
    form = Top<hr::EditFormViewController>();
    ASSERT_NE(form, nullptr) << Screen();
    EXPECT_EQ(form->FormInfo.Field11, "18:00");
    PopTo(navigation->ViewControllers().front());

    // The rows cover a status with the first text, one that shows as empty text, and one with the
    // second text in the other mode, each read from the form page and not from the record.
    for (const auto& [mode, link, status] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {hr::ExceptionModeA, "10 November, morning punch missing", hr::ExceptionStatusTextA},
             {hr::ExceptionModeA, "21 October, noon punch missing", ""},
             {hr::ExceptionModeB, "2 November, 10 minutes late", hr::ExceptionStatusTextB}}) {
        SCOPED_TRACE(link);
        auto list = OpenLoaded<hr::ExceptionViewController>(mode);
        TapPage(link);
        form = Top<hr::EditFormViewController>();
        ASSERT_NE(form, nullptr) << Screen();
        WaitForPage(PageOf(form), "Form");
        EXPECT_EQ(text(form, "status"), status);
        TapPage("Back");
        TapPage("Back");
        EXPECT_EQ(navigation->ViewControllers().size(), 1u);
    }
    EXPECT_TRUE(AlertMessages().empty());
}

// Runs outside the fixture with its own home screen and server, since the point is the way from a
// menu button to a list: which screen class it creates and which mode it sets.
TEST(HistoryMenuTest, TheMenuOpensTheHistoryAndExceptionListsInTheirModes) {
    hometest::HomeScreen screen;
    platform::UIScreen::MainScreen()->SetBounds({0, 0, 375, 667});
    testsupport::LoopbackServer pages{8, std::chrono::seconds(1)};
    ServeLists(pages);
    screen.Show(hometest::HomeScreen::User(
        hometest::HomeScreen::Functions({{hr::FeatureCode4, "Leave"},
                                         {hr::FeatureCode6, "Overtime"},
                                         {hr::FeatureCode7, "Exceptions"},
                                         {hr::FeatureCode8, "Exception records"}})));
    // The address is set after the home screen is shown but before a button is tapped, so the
    // lists load from this server.
    screen.delegate->WebBaseAddress = pages.Url("/web/");
    struct Case {
        std::string button;
        bool history;
        std::string mode;
        std::string title;
    };
    for (const auto& c :
         std::vector<Case>{{"Leave", true, hr::FormKindA, hr::FeatureTitle4},
                           {"Overtime", true, hr::FormKindB, hr::FeatureTitle6},
                           {"Exceptions", false, hr::ExceptionModeA, hr::FeatureTitle7},
                           {"Exception records", false, hr::ExceptionModeB, hr::FeatureTitle8}}) {
        SCOPED_TRACE(c.button);
        screen.driver.Tap(c.button);
        screen.driver.Settle();
        auto top = screen.tabs->HomeNavigation->TopViewController();
        if (c.history) {
            auto history = std::dynamic_pointer_cast<hr::QueryFormHistoryViewController>(top);
            ASSERT_NE(history, nullptr);
            EXPECT_EQ(history->Mode, c.mode);
        } else {
            auto exceptions = std::dynamic_pointer_cast<hr::ExceptionViewController>(top);
            ASSERT_NE(exceptions, nullptr);
            EXPECT_EQ(exceptions->Mode, c.mode);
        }
        EXPECT_EQ(top->NavigationItem()->Title(), c.title);
        EXPECT_TRUE(screen.tabs->TabBar()->Hidden());
        screen.test.Loop().RunUntil([&] { return pages.RequestCount() > 0; }, 10s);
        // Goes back the way a person would and checks that the home screen is on top again, which
        // the next button tap depends on.
        screen.driver.GoBack();
        screen.driver.Settle();
        EXPECT_EQ(screen.tabs->HomeNavigation->TopViewController(), screen.home);
    }
}

}  // namespace
