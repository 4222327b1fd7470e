/*
 * Assembles four HTML pages, an approval list and three trip pages, from fixed bodies and scripts.
 * Page picks the parts by name and Build puts them into one document together with small helper
 * functions and the shared list script. The pages keep their state in the browser's localStorage:
 * the apply and cancel pages write entries there, and the list pages read them on a refresh. The
 * storage keys are therefore a contract between the scripts and must be changed on both sides.
 */
#include "host/backoffice/ApprovalPages.h"

#include "host/backoffice/ListPageScript.h"

namespace host::approvalpages {
namespace {

// Title, body and script go in unescaped, so they must be fixed markup such as the constants
// below, never text from a request. The title is used twice, for the window and for the heading.
std::string Build(std::string_view title, std::string_view body, std::string_view script) {
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
    page += title;
    page += "</title><meta name=\"viewport\" content=\"width=device-width\"></head><body style=\"margin-top: 80px\"><h1>";
    page += title;
    page += "</h1>";
    page += body;
    // Values from the address or the storage only ever become text, never markup.
    page += "<script>function param(name) { return new URLSearchParams(location.search).get(name) || ''; }\n"
            "function show(id, text) { document.getElementById(id).textContent = text == null ? '' : text; }\n"
            "function stored(key) { try { return localStorage.getItem(key); } catch (e) { return null; } }\n"
            "function store(key, text) { try { localStorage.setItem(key, text); } catch (e) {} }\n";
    // Helpers, shared script and page script end up in one script element and one global scope.
    // That is how the list scripts can use refreshes, which they do not declare themselves.
    page += ListPageScript;
    page += script;
    page += "</script></body></html>";
    return page;
}

// Each row names its form page's attachment: the form pages record a submitted form under
// "sent:" and that name, and the list's refresh shows it approved.
constexpr std::string_view ApprovalListBody = R"HTML(<p id="user"></p><ul>
<li><a href="hrapp://openform/" onclick="choose({kind: 'A', attachment: 'LEAVE-1042', f2: 'Annual leave 2026-12-21 to 2026-12-23, Dana Lee', f5: '3 days', f6: '1042', f8: '2026-12-10', f9: 'Sales', f10: 'Annual leave', f13: 'Dana Lee', f16: '2026-12-21', f17: '2026-12-23', f18: '24 h', f19: 'Family visit', f20: 'Head office', f21: 'E-1009', f22: 'Waiting', p3: 'Dana Lee', p4: 'Sales'})">Leave: Dana Lee, 3 days</a> <span id="LEAVE-1042">Waiting</span></li>
<li><a href="hrapp://openform/" onclick="choose({kind: 'B', attachment: 'OVERTIME-2207', f2: 'Overtime 2026-12-12 18:00 to 21:00, Sam Cole', f5: '3 h', f6: '2207', f8: '2026-12-13', f9: 'Warehouse', f10: 'Overtime', f13: 'Sam Cole', f16: '2026-12-12 18:00', f17: '2026-12-12 21:00', f18: '3 h', f19: 'Stocktaking', f20: 'Depot north', f21: 'E-1023', f22: 'Waiting', p3: 'Sam Cole', p4: 'Warehouse'})">Overtime: Sam Cole, 3 hours</a> <span id="OVERTIME-2207">Waiting</span></li>
<li><a href="hrapp://openphonechange/" onclick="choose({p1: 'E-1017', p2: 'Chris Park', p3: 'Support', p4: '+1 555 0100', p5: '2026-12-14', p6: 'Mobile', p7: '', p8: '', p9: '', p10: '', p11: '', p12: '', p13: 'Waiting', p14: '+1 555 0199'})">Phone number change: Chris Park</a> <span id="PHONE">Waiting</span></li>
<li><a href="hrapp://opentrip/" onclick="choose({})">Business trip: Dana Lee to Lyon</a> <span id="TRIP">Waiting</span></li>
</ul><p id="refreshed"></p>)HTML";
// Each key in refreshList serves twice, as the id of a row's span and as the part after "sent:" in
// the storage key. A new row needs its key both here and on its span, since show would fail on a
// missing element and stop the loop. Any non-empty stored text counts as approved.
constexpr std::string_view ApprovalListScript = R"JS(
function getPhoneValue(n) { return value(row['p' + n]); }
show('user', 'Waiting for ' + param('userKey'));
function refreshList() {
  refreshes++;
  ['LEAVE-1042', 'OVERTIME-2207', 'PHONE', 'TRIP'].forEach(function (key) {
    show(key, stored('sent:' + key) ? 'Approved' : 'Waiting');
  });
  show('refreshed', 'Refreshed ' + refreshes + (refreshes == 1 ? ' time' : ' times'));
}
)JS";

// The first two trips are fixed text. Only the Lyon status has an id, because it is the one that
// can change; applied trips are appended to the list by the script.
constexpr std::string_view TripHistoryBody = R"HTML(<p id="user"></p><ul id="trips">
<li>Berlin, 2026-11-02 to 2026-11-04: done</li>
<li>Lyon, 2027-01-12 to 2027-01-14: <span id="lyon">approved</span>
<a href="hrapp://canceltrip/" onclick="choose({f6: 'T-2'})">Cancel the Lyon trip</a></li>
</ul><p id="refreshed"></p>)HTML";
// Items added by an earlier refresh carry the class "applied" and are removed first, so refreshing
// twice does not list a trip twice. Stored text that is not valid JSON leaves the list of applied
// trips empty, and the fixed rows still show.
constexpr std::string_view TripHistoryScript = R"JS(
show('user', 'Trips of ' + param('userKey'));
function refreshTrips() {
  refreshes++;
  var list = document.getElementById('trips');
  Array.prototype.slice.call(list.querySelectorAll('.applied')).forEach(function (item) { item.remove(); });
  var applied = [];
  try { applied = JSON.parse(stored('trips') || '[]'); } catch (e) {}
  applied.forEach(function (trip) {
    var item = document.createElement('li');
    item.className = 'applied';
    item.textContent = trip + ': waiting';
    list.appendChild(item);
  });
  show('lyon', stored('cancelled:T-2') ? 'cancellation requested' : 'approved');
  show('refreshed', 'Refreshed ' + refreshes + (refreshes == 1 ? ' time' : ' times'));
}
)JS";

constexpr std::string_view TripApplyBody = R"HTML(<p id="user"></p>
<label for="destination">Destination</label> <input id="destination" name="destination">
<label for="dates">Dates</label> <input id="dates" name="dates">
<p><button onclick="apply()">Submit</button> <a href="hrapp://back/">Back</a></p><p id="result"></p>)HTML";
// Adds one line of text to the JSON array under "trips", the entry the history page reads.
// Destination " Rome " with dates "1 May" is stored as "Rome, 1 May" and later shown as "Rome, 1
// May: waiting". Dates may be left empty, a destination may not.
constexpr std::string_view TripApplyScript = R"JS(
show('user', 'Applying as ' + param('userKey') + ' (' + param('profile') + ')');
function apply() {
  var destination = document.getElementById('destination').value.trim();
  if (!destination) { show('result', 'Please enter a destination.'); return; }
  var applied = [];
  try { applied = JSON.parse(stored('trips') || '[]'); } catch (e) {}
  var dates = document.getElementById('dates').value.trim();
  applied.push(dates ? destination + ', ' + dates : destination);
  store('trips', JSON.stringify(applied));
  show('result', 'Sent');
}
)JS";

constexpr std::string_view TripCancelBody = R"HTML(<p>Lyon, 2027-01-12 to 2027-01-14</p>
<label for="reason">Reason</label> <input id="reason" name="reason">
<p><button onclick="cancelTrip()">Cancel trip</button> <a href="hrapp://back/">Back</a></p><p id="result"></p>)HTML";
// The key is fixed to the Lyon trip, T-2, and must match the one refreshTrips reads. Only its
// presence matters, not the value.
constexpr std::string_view TripCancelScript = R"JS(
function cancelTrip() { store('cancelled:T-2', '1'); show('result', 'Sent'); }
)JS";

}  // namespace

// Names are compared exactly, including the folder and the letter case. Nullopt is not an error:
// the caller goes on to ask its next source of pages.
std::optional<std::string> Page(std::string_view name) {
    if (name == ApprovalList) return Build("Approvals", ApprovalListBody, ApprovalListScript);
    if (name == TripHistory) return Build("Business trips", TripHistoryBody, TripHistoryScript);
    if (name == TripApply) return Build("Apply for a trip", TripApplyBody, TripApplyScript);
    if (name == TripCancel) return Build("Cancel a trip", TripCancelBody, TripCancelScript);
    return std::nullopt;
}

}  // namespace host::approvalpages
