/*
 * Builds the branch list page, the branch maintenance page and the list's rows as JSON, and stores
 * the location that the maintenance page posts. Branch details are a fixed table; only locations
 * change, and Rows lays those saved in BackOfficeData over the table at each call. The list page
 * starts with its rows embedded in the script and fetches them again in refreshList. Save checks
 * the branch and both coordinates before storing them, so the next call of Rows shows the new
 * location.
 */
#include "host/backoffice/BranchPages.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <regex>

#include "host/backoffice/BackOfficeData.h"
#include "host/backoffice/ListPageScript.h"

namespace host::branchpages {
namespace {

// The views point at string literals, so the table owns nothing and copies stay valid.
struct DemoBranch {
    std::string_view code;
    std::string_view name;
    std::string_view address;
    std::string_view phone;
    std::string_view manager;
    std::string_view longitude;  // BD-09; empty: not recorded yet
    std::string_view latitude;
    std::string_view radius;  // metres around the location where punches count
};

constexpr std::array<DemoBranch, 4> DemoBranches = {{
    {"BR-01", "Head office", "1 Chang'an Avenue, Dongcheng", "010-6512 0001", "Grace Green", "116.40912",
     "39.91543", "300"},
    {"BR-02", "West branch", "88 Fuxing Road, Haidian", "010-6851 0002", "Henry Hill", "116.31521", "39.91237",
     "200"},
    {"BR-03", "Airport branch", "Terminal 3, Capital Airport", "010-6457 0003", "Iris Irwin", "", "", "500"},
    {"BR-04", "Riverside branch", "12 Riverside Lane, Chaoyang", "010-8532 0004", "Jack Jones", "", "", "150"},
}};

// Matches the code exactly, including case. The pointer leads into the constant table and stays
// valid for the whole run; null means an unknown branch.
const DemoBranch* FindBranch(std::string_view code) {
    for (const auto& branch : DemoBranches)
        if (branch.code == code) return &branch;
    return nullptr;
}

// The rows as the list hands them to the client: fields 1 to 7 and field 8 (read as field 20,
// as on the other lists).
nlohmann::ordered_json Rows(const BackOfficeData& data) {
    // A copy taken once, so the rows agree with each other and the loop runs without the data's
    // lock.
    const auto saved = data.BranchLocations();
    auto rows = nlohmann::ordered_json::array();
    for (const auto& branch : DemoBranches) {
        std::string longitude(branch.longitude), latitude(branch.latitude);
        // A saved location replaces both coordinates together. BR-03 has none in the table and
        // shows empty texts until one is saved; a location saved for BR-01 hides 116.40912 and
        // 39.91543.
        if (auto it = saved.find(std::string(branch.code)); it != saved.end()) {
            longitude = it->second.first;
            latitude = it->second.second;
        }
        rows.push_back({{"f1", branch.code},
                        {"f2", branch.name},
                        {"f3", branch.address},
                        {"f4", branch.phone},
                        {"f5", branch.manager},
                        {"f6", longitude},
                        {"f7", latitude},
                        {"f20", branch.radius}});
    }
    return rows;
}

// JSON inside a script element: nothing in it may close the element.
std::string ScriptJson(const nlohmann::ordered_json& value) {
    const auto text = value.dump();
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Turns </script> into <\/script>. A backslash before a slash is a valid JSON escape for
        // the slash itself, so the script reads the same value. The bounds check covers a text
        // ending in <.
        if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '/') {
            out += "<\\/";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Inserts title, body and script unescaped, so callers may pass only fixed texts and data that
// went through ScriptJson.
std::string Build(std::string_view title, std::string_view body, std::string_view script) {
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
    page += title;
    page += "</title><meta name=\"viewport\" content=\"width=device-width\"></head>"
            "<body style=\"margin-top: 80px\">";
    page += body;
    // Values only ever become text, never markup.
    page += "<script>function show(id, text) { document.getElementById(id).textContent = text == null ? '' : text; }\n";
    // Comes after the body and after show, because a page's script may run at once: the list's
    // script ends by calling render, which needs its elements to exist.
    page += script;
    page += "</script></body></html>";
    return page;
}

constexpr std::string_view ListBody = R"HTML(<h1>Branches</h1><ul id="branches"></ul>
<p id="refreshed"></p>)HTML";
// Relies on branches, which Page declares just before it, and on refreshes and choose, which it
// does not declare and so has to get from ListPageScript. When a refresh fails, the old rows stay
// on the page, since render runs only after new ones have arrived.
constexpr std::string_view ListScript = R"JS(
function located(b) { return b.f6 && b.f7 ? b.f6 + ', ' + b.f7 : 'no location yet'; }
function render() {
  var list = document.getElementById('branches');
  list.textContent = '';
  branches.forEach(function (b) {
    var item = document.createElement('li'), link = document.createElement('a');
    link.href = 'hrapp://openbranch/';
    link.textContent = b.f2;
    link.onclick = function () { choose({f1: b.f1, f2: b.f2, f3: b.f3, f4: b.f4, f5: b.f5, f6: b.f6, f7: b.f7, f20: b.f20}); };
    item.appendChild(link);
    item.appendChild(document.createTextNode(' (' + b.f1 + '): ' + located(b)));
    list.appendChild(item);
  });
}
function refreshList() {
  refreshes++;
  show('refreshed', 'List refreshed ' + refreshes + (refreshes == 1 ? ' time' : ' times'));
  fetch('Branches.json', {cache: 'no-store'}).then(function (r) { return r.json(); })
    .then(function (rows) { branches = rows; render(); }, function () { show('refreshed', 'The list could not be refreshed'); });
}
render();
)JS";

// The script finds these elements by id, so an id renamed here must be renamed there too.
constexpr std::string_view MaintenanceBody = R"HTML(<h2 id="name">No branch chosen</h2>
<p id="details"></p><p id="saved"></p><p id="status"></p>
<p><label for="longitude">Longitude</label> <input id="longitude" name="longitude"></p>
<p><label for="latitude">Latitude</label> <input id="latitude" name="latitude"></p>
<p><a href="hrapp://sendlocation/">Use my location</a></p>
<p><button id="save" onclick="save()">Save</button></p>
<p><a href="hrapp://back/">Back</a></p>)HTML";
// The page is empty until setPageData is called with a record, and save refuses before that.
// setLocation only fills the two inputs; nothing is stored until save posts them. The server's
// text is shown for every status, but the recorded location changes only on success, and to the
// values that were sent, even if the inputs were edited meanwhile.
constexpr std::string_view MaintenanceScript = R"JS(
var branch = null, received = 0;
function text(v) { return v == null ? '' : String(v); }
function setPageData(record) {
  branch = record;
  show('name', text(record.Field2) + ' (' + text(record.Field1) + ')');
  show('details', text(record.Field3) + ' · ' + text(record.Field4) + ' · ' + text(record.Field5) +
       ' · radius ' + text(record.Field8) + ' m');
  show('saved', record.Field6 && record.Field7 ? 'Recorded location: ' + record.Field6 + ', ' + record.Field7
                                               : 'No location recorded yet');
  document.getElementById('longitude').value = text(record.Field6);
  document.getElementById('latitude').value = text(record.Field7);
}
function setLocation(longitude, latitude) {
  received++;
  document.getElementById('longitude').value = longitude;
  document.getElementById('latitude').value = latitude;
  show('status', 'Your location: ' + longitude + ', ' + latitude);
}
function save() {
  if (!branch) { show('status', 'No branch chosen'); return; }
  var longitude = document.getElementById('longitude').value, latitude = document.getElementById('latitude').value;
  var body = JSON.stringify({branch: text(branch.Field1), longitude: longitude, latitude: latitude});
  show('status', 'Saving...');
  fetch('SaveLocation', {method: 'POST', headers: {'Content-Type': 'application/json'}, body: body})
    .then(function (r) {
      return r.text().then(function (t) {
        show('status', t);
        if (r.ok) show('saved', 'Recorded location: ' + longitude + ', ' + latitude);
      });
    })
    .catch(function () { show('status', 'The location could not be saved'); });
}
)JS";

// A decimal number as the pages write coordinates, within [-limit, limit].
bool IsCoordinate(const std::string& text, double limit) {
    // Compiled once and then reused. It takes 116.40912 or -5, but not +5, .5, 1e2 or text with
    // spaces.
    static const std::regex Decimal(R"(-?[0-9]{1,3}(\.[0-9]{1,10})?)");
    if (!std::regex_match(text, Decimal)) return false;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The pattern alone would let 181 or 999 through; the limit stops them. The limits themselves
    // are allowed, so 180 and -180 are valid longitudes.
    return error == std::errc() && end == text.data() + text.size() && std::fabs(value) <= limit;
}

}  // namespace

// An unknown name gives nullopt, which leaves the answer for it to the caller.
std::optional<std::string> Page(std::string_view name, const BackOfficeData& data) {
    if (name == BranchList) {
        // The order counts: the shared list script, then the rows, then the script that draws them
        // as soon as it runs.
        std::string script = std::string(ListPageScript) + "var branches = " + ScriptJson(Rows(data)) + ";\n";
        script += ListScript;
        return Build("Branches", ListBody, script);
    }
    if (name == BranchMaintenance) return Build("Branch maintenance", MaintenanceBody, MaintenanceScript);
    // Sent as plain JSON outside any script element, so it does not need ScriptJson.
    if (name == Branches) return Rows(data).dump();
    return std::nullopt;
}

SaveAnswer Save(const std::string& body, BackOfficeData& data) {
    std::string code, longitude, latitude;
    try {
        // Text that is not JSON, a missing key and a value of another type all end in the same
        // 400. Coordinates have to be JSON strings: 116.4 without quotes is refused.
        const auto request = nlohmann::json::parse(body);
        code = request.at("branch").get<std::string>();
        longitude = request.at("longitude").get<std::string>();
        latitude = request.at("latitude").get<std::string>();
    } catch (const nlohmann::json::exception&) {
        return {400, "The request names no branch and location."};
    }
    // The branch is checked before the coordinates, so an unknown code gets 404 even when the
    // coordinates are wrong as well.
    const auto* branch = FindBranch(code);
    if (!branch) return {404, "There is no branch " + code + "."};
    if (!IsCoordinate(longitude, 180)) return {400, "The longitude must be a number from -180 to 180."};
    if (!IsCoordinate(latitude, 90)) return {400, "The latitude must be a number from -90 to 90."};
    // The texts are stored as sent, without rounding or reformatting. The call also runs the state
    // handler before the answer is returned.
    data.SetBranchLocation(code, longitude, latitude);
    return {200, "Saved the location of " + std::string(branch->name) + ": " + longitude + ", " + latitude};
}

}  // namespace host::branchpages
