/*
 * Assembles list pages of sample records from constant HTML rows and returns them by name. Page
 * chooses a title and a block of rows, and Build adds the frame and the two scripts. Clicking a
 * row first runs choose(), which stores that row's values in the page, and then follows an hrapp
 * link; the getters afterwards answer from the stored row until another is chosen. Leave and
 * overtime rows use the openform link, while missed punches and late arrivals use openexception.
 */
#include "host/backoffice/HistoryPages.h"

#include "host/backoffice/ListPageScript.h"

namespace host::historypages {
namespace {

// The list's own functions besides the shared row script: the status code of an exception
// record, and the refresh the client runs whenever the list is shown again.
constexpr std::string_view PageScript = R"JS(
function getStatus() { return value(row.status); }
function refreshList() {
  refreshes++;
  document.getElementById('refreshed').textContent =
      'Updated ' + refreshes + (refreshes == 1 ? ' time' : ' times');
}
)JS";

// Title and rows are inserted as they are, so both must already be valid HTML. The empty
// "refreshed" paragraph is where refreshList writes its count, starting at "Updated 1 time" and
// going on to "Updated 2 times"; the rows themselves stay unchanged.
std::string Build(std::string_view title, std::string_view rows) {
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
    page += title;
    page += "</title><meta name=\"viewport\" content=\"width=device-width\"></head><body style=\"margin-top: 80px\"><h1>";
    page += title;
    page += "</h1><ul>";
    page += rows;
    page += "</ul><p id=\"refreshed\"></p><p><a href=\"hrapp://back/\">Back</a></p><script>";
    // The page's own functions use row, refreshes and value() from the shared script, so both
    // parts have to be in the page. Before a row is chosen, row is an empty object and getStatus()
    // returns an empty text.
    page += ListPageScript;
    page += PageScript;
    page += "</script></body></html>";
    return page;
}

// The keys f1 to f23 are what getField(n) looks up: after a click on the first row getField(8)
// returns "2026-11-03", and getField(11), which leave rows do not set, returns an empty text. Each
// onclick value sits in double quotes and its JavaScript texts in single quotes, so a double quote
// inside a value would end the attribute. An apostrophe needs the backslash seen in the sick leave
// row, which the raw string passes on to JavaScript untouched.
constexpr std::string_view LeaveRows = R"HTML(
<li><a href="hrapp://openform/" onclick="choose({kind: 'A', listValue: 'leave', attachment: 'LEAVE-1041',
 f6: 'Annual leave', f8: '2026-11-03', f10: '2026-11-05', f19: '3 days', f20: 'Family visit',
 f21: 'Approved', f22: 'L-1041', f23: 'Sent 2026-10-20'})">Annual leave, 3 to 5 November (approved)</a></li>
<li><a href="hrapp://openform/" onclick="choose({kind: 'A', listValue: 'leave', attachment: 'LEAVE-1038',
 f6: 'Sick leave', f8: '2026-10-14', f10: '2026-10-14', f19: '1 day', f20: 'Doctor\'s note attached',
 f21: 'Approved', f22: 'L-1038', f23: 'Sent 2026-10-15'})">Sick leave, 14 October (approved)</a></li>
<li><a href="hrapp://openform/" onclick="choose({kind: 'A', listValue: 'leave', attachment: 'LEAVE-1052',
 f6: 'Annual leave', f8: '2026-12-24', f10: '2026-12-31', f19: '6 days', f20: 'Winter holiday',
 f21: 'Waiting', f22: 'L-1052', f23: 'Sent 2026-12-01'})">Annual leave, 24 to 31 December (waiting)</a></li>
)HTML";

// Overtime lies within one day, so these rows carry a date in f8 and the start and end times in
// f11 and f12, and leave out the end date f10 of the leave rows. The duration in f19 is plain text
// that nothing here computes: 18:00 to 21:00 is written out as "3 hours".
constexpr std::string_view OvertimeRows = R"HTML(
<li><a href="hrapp://openform/" onclick="choose({kind: 'B', listValue: 'overtime', attachment: 'OT-2210',
 f6: 'Overtime on a workday', f8: '2026-11-12', f11: '18:00', f12: '21:00', f19: '3 hours',
 f20: 'Quarter closing', f21: 'Approved', f22: 'O-2210', f23: 'Sent 2026-11-11'})">12 November, 18:00 to 21:00 (approved)</a></li>
<li><a href="hrapp://openform/" onclick="choose({kind: 'B', listValue: 'overtime', attachment: 'OT-2231',
 f6: 'Overtime on a rest day', f8: '2026-11-21', f11: '09:00', f12: '13:00', f19: '4 hours',
 f20: 'Server move', f21: 'Waiting', f22: 'O-2231', f23: 'Sent 2026-11-19'})">21 November, 09:00 to 13:00 (waiting)</a></li>
)HTML";

// Kind C records already have a correction form; the status codes are 1 (pending),
// 2 (approved), 3 (rejected), and one the client does not know.
constexpr std::string_view MissedPunchRows = R"HTML(
<li><a href="hrapp://openexception/" onclick="choose({kind: 'C', status: '1', listValue: 'missed',
 f9: '09:00', f13: '2026-11-10', f14: 'Morning punch', f15: 'Main entrance', f16: 'Head office',
 f17: 'Operations', f18: 'Day shift', f19: 'Card reader out of order'})">10 November, morning punch missing</a></li>
<li><a href="hrapp://openexception/" onclick="choose({kind: 'D', status: '2', listValue: 'missed',
 f9: '18:00', f13: '2026-11-06', f14: 'Evening punch', f15: 'Main entrance', f16: 'Head office',
 f17: 'Operations', f18: 'Day shift', f19: 'Left for a client visit'})">6 November, evening punch missing</a></li>
<li><a href="hrapp://openexception/" onclick="choose({kind: 'D', status: '3', listValue: 'missed',
 f9: '09:00', f13: '2026-10-29', f14: 'Morning punch', f15: 'Side door', f16: 'Head office',
 f17: 'Operations', f18: 'Day shift', f19: 'Forgot to punch'})">29 October, morning punch missing</a></li>
<li><a href="hrapp://openexception/" onclick="choose({kind: 'D', status: '7', listValue: 'missed',
 f9: '13:00', f13: '2026-10-21', f14: 'Noon punch', f15: 'Main entrance', f16: 'Head office',
 f17: 'Operations', f18: 'Day shift', f19: 'Under review'})">21 October, noon punch missing</a></li>
)HTML";

// The same keys hold other things than in the missed punch rows: f14 is the time of arrival and
// f15 the delay, so 09:00 in f9 and 09:25 in f14 go with "25 minutes". A key set to an empty text,
// such as f20 in the later rows, reads back just like one left out. No row sets an attachment, so
// getAttachmentName() returns an empty text here.
constexpr std::string_view LateArrivalRows = R"HTML(
<li><a href="hrapp://openexception/" onclick="choose({kind: 'C', status: '1', listValue: 'late', f1: 'LATE-310',
 f6: 'Late arrival', f9: '09:00', f13: '2026-11-09', f14: '09:25', f15: '25 minutes',
 f16: 'Head office', f17: 'Operations', f18: 'Day shift', f19: 'Train delayed', f20: 'Delay notice',
 f22: 'E-310', f23: 'Sent 2026-11-09'})">9 November, 25 minutes late</a></li>
<li><a href="hrapp://openexception/" onclick="choose({kind: 'D', status: '2', listValue: 'late', f1: 'LATE-297', f6: 'Late arrival',
 f9: '09:00', f13: '2026-11-02', f14: '09:10', f15: '10 minutes', f16: 'Head office',
 f17: 'Operations', f18: 'Day shift', f19: 'Traffic', f20: '', f22: 'E-297', f23: ''})">2 November, 10 minutes late</a></li>
<li><a href="hrapp://openexception/" onclick="choose({kind: 'D', status: '5', listValue: 'late', f1: 'LATE-288', f6: 'Late arrival',
 f9: '09:00', f13: '2026-10-27', f14: '09:40', f15: '40 minutes', f16: 'Head office',
 f17: 'Operations', f18: 'Day shift', f19: 'Overslept', f20: '', f22: 'E-288', f23: ''})">27 October, 40 minutes late</a></li>
)HTML";

}  // namespace

// Names are compared whole, so a query must be cut off beforehand or no page is found.
std::optional<std::string> Page(std::string_view name) {
    if (name == LeaveHistory) return Build("Leave forms", LeaveRows);
    if (name == OvertimeHistory) return Build("Overtime forms", OvertimeRows);
    if (name == MissedPunches) return Build("Missed punches", MissedPunchRows);
    if (name == LateArrivals) return Build("Late arrivals", LateArrivalRows);
    return std::nullopt;
}

}  // namespace host::historypages
