/*
 * Serves a fixed set of demo HTML pages from string constants. Page picks a body and a script by
 * name, and Build wraps them in a common frame with two script helpers, param and show. No state
 * is kept on the server: what varies on a page comes from its address or from script calls made in
 * the browser. Keys shared between a list page and its detail page have to agree by hand.
 */
#include "host/backoffice/SitePages.h"

namespace host::sitepages {
namespace {

// The three parts are inserted as they stand, so they must already be valid HTML and JavaScript.
// The title appears twice, as document title and as heading.
std::string Build(std::string_view title, std::string_view body, std::string_view script) {
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
    page += title;
    page += "</title><meta name=\"viewport\" content=\"width=device-width\"></head><body style=\"margin-top: 80px\"><h1>";
    page += title;
    page += "</h1>";
    page += body;
    // Values from the address only ever become text, never markup.
    page += "<script>function param(name) { return new URLSearchParams(location.search).get(name) || ''; }\n"
            "function show(id, text) { document.getElementById(id).textContent = text == null ? '' : text; }\n";
    // Comes after the body and the helpers: page scripts look up elements and call show and param
    // while the page is still loading.
    page += script;
    page += "</script></body></html>";
    return page;
}

// The month table starts hidden and the label says Week, which matches `monthShown = false` in the
// script.
constexpr std::string_view ScheduleBody = R"HTML(<p id="user"></p>
<table id="week"><tr><td>Mon</td><td>08:00-17:00</td></tr><tr><td>Tue</td><td>08:00-17:00</td></tr>
<tr><td>Wed</td><td>12:00-21:00</td></tr><tr><td>Thu</td><td>Off</td></tr><tr><td>Fri</td><td>08:00-17:00</td></tr></table>
<table id="month" style="display: none"><tr><td>Week 1</td><td>40 h</td></tr><tr><td>Week 2</td><td>32 h</td></tr></table>
<p id="view">Week</p>)HTML";
// An empty display value removes the inline style, so the table returns to its normal layout. Each
// switchView call flips both tables and the label together.
constexpr std::string_view ScheduleScript = R"JS(
show('user', 'Schedule of ' + param('userKey'));
var monthShown = false;
function switchView() {
  monthShown = !monthShown;
  document.getElementById('week').style.display = monthShown ? 'none' : '';
  document.getElementById('month').style.display = monthShown ? '' : 'none';
  show('view', monthShown ? 'Month' : 'Week');
}
)JS";

// The link's address here names no user; the script below replaces it with one that carries the
// current userKey.
constexpr std::string_view LeaveBody = R"HTML(<p id="user"></p>
<table><tr><td>Annual leave</td><td>12.5 days</td></tr><tr><td>Sick leave</td><td>5 days</td></tr>
<tr><td>Overtime off</td><td>6 hours</td></tr></table><p><a id="refresh" href="LeaveDetail.html">Refresh</a></p>)HTML";
// The refresh keeps the page's user.
constexpr std::string_view LeaveScript = R"JS(
show('user', 'Leave balance of ' + param('userKey'));
document.getElementById('refresh').href = 'LeaveDetail.html?userKey=' + encodeURIComponent(param('userKey'));
)JS";

// onclick runs before the link is followed, so `chosen` already holds the month when the hrapp
// address is opened.
constexpr std::string_view SalaryListBody = R"HTML(<ul>
<li><a href="hrapp://opensalary/" onclick="chosen = '2026-11'">November 2026</a></li>
<li><a href="hrapp://opensalary/" onclick="chosen = '2026-10'">October 2026</a></li></ul>
<p id="refreshed"></p>)HTML";
// getSalaryKey returns an empty string until a slip is clicked. The counter makes repeated
// refreshes visible: "Updated 1 time", then "Updated 2 times".
constexpr std::string_view SalaryListScript = R"JS(
var chosen = '', refreshes = 0;
function getSalaryKey() { return chosen; }
function refreshList() {
  refreshes++;
  show('refreshed', 'Updated ' + refreshes + (refreshes == 1 ? ' time' : ' times'));
}
)JS";

// The amounts stay empty until showSalary is called with a key.
constexpr std::string_view SalaryDetailBody = R"HTML(<p id="month">Choose a slip on the list.</p>
<table><tr><td>Gross</td><td id="gross"></td></tr><tr><td>Net</td><td id="net"></td></tr></table>)HTML";
// The keys are those SalaryListBody sets: '2026-11' shows 4,200.00 and 3,310.50. An unknown key
// clears both amounts, so no earlier slip's figures remain beside the new heading.
constexpr std::string_view SalaryDetailScript = R"JS(
var slips = { '2026-11': ['4,200.00', '3,310.50'], '2026-10': ['4,150.00', '3,275.20'] };
function showSalary(key) {
  var slip = slips[key];
  show('month', slip ? 'Salary slip ' + key : 'No slip ' + key);
  show('gross', slip ? slip[0] : ''); show('net', slip ? slip[1] : '');
}
)JS";

// The keys set here must exist in BulletinScript's table.
constexpr std::string_view BulletinListBody = R"HTML(<ul>
<li><a href="hrapp://openbulletin/" onclick="k = 'B-101'">Office closed on Friday</a></li>
<li><a href="hrapp://openbulletin/" onclick="k = 'B-102'">New canteen menu</a></li></ul>)HTML";
constexpr std::string_view BulletinListScript = "var k = '';\n";

// Both elements are filled from the address: key=B-102 shows "New canteen menu", while an unknown
// key shows "No such bulletin" with the key itself as text.
constexpr std::string_view BulletinBody = R"HTML(<h2 id="subject"></h2><p id="text"></p>)HTML";
constexpr std::string_view BulletinScript = R"JS(
var bulletins = { 'B-101': ['Office closed on Friday', 'The office stays closed for maintenance.'],
                  'B-102': ['New canteen menu', 'The canteen offers a new menu from Monday.'] };
var bulletin = bulletins[param('key')];
show('subject', bulletin ? bulletin[0] : 'No such bulletin');
show('text', bulletin ? bulletin[1] : param('key'));
)JS";

}  // namespace

// Names are compared whole and case-sensitively, so a leading slash or a query makes the lookup
// fail. Each hit builds a new string.
std::optional<std::string> Page(std::string_view name) {
    if (name == Schedule) return Build("Work schedule", ScheduleBody, ScheduleScript);
    if (name == Leave) return Build("Leave balance", LeaveBody, LeaveScript);
    if (name == SalaryList) return Build("Salary slips", SalaryListBody, SalaryListScript);
    if (name == SalaryDetail) return Build("Salary slip", SalaryDetailBody, SalaryDetailScript);
    if (name == BulletinList) return Build("Bulletins", BulletinListBody, BulletinListScript);
    if (name == Bulletin) return Build("Bulletin", BulletinBody, BulletinScript);
    return std::nullopt;
}

}  // namespace host::sitepages
