/*
 * Assembles complete HTML form pages from constant text and returns them by name. Page picks a
 * title, an attachment name and the fields peculiar to one form, and Build wraps them in the frame
 * and script that the forms have in common. In the browser the script keeps the current attachment
 * name and the picture last chosen, fills the page's elements by id, and notes a submitted form in
 * localStorage under its attachment name.
 */
#include "host/backoffice/FormPages.h"

namespace host::formpages {
namespace {

// Shared by every form page: the attachment list, the bridge links and the functions the
// screens call. Values from the client only ever become text, never markup.
constexpr std::string_view Script = R"JS(
var attachmentName = document.body.getAttribute('data-attachment');
var shownPicture = '';
function getAttachmentName() { return attachmentName; }
function getShowAttachmentName() { return shownPicture; }
function setPicture(id, file) {
  var item = document.createElement('li');
  var link = document.createElement('a');
  link.href = 'hrapp://viewattachment/';
  link.textContent = 'View ' + file;
  link.onclick = function () { shownPicture = id; };
  item.appendChild(link);
  document.getElementById('attachments').appendChild(item);
}
function show(id, text) { document.getElementById(id).textContent = text == null ? '' : text; }
function setPageData(record) {
  if (record.Field1) attachmentName = record.Field1;
  show('field2', record.Field2); show('field3', record.Field3); show('status', record.Field7);
  var details = document.getElementById('details');
  if (!details) return;
  details.textContent = '';
  for (var name in record) {
    if (record[name] == null || record[name] === '') continue;
    var item = document.createElement('li');
    item.textContent = name + ': ' + record[name];
    details.appendChild(item);
  }
}
// What the opener put into the address: the form and the user's values.
var request = [];
new URLSearchParams(location.search).forEach(function (v, k) { request.push(k + ': ' + v); });
show('request', request.join(', '));
function setPhoneChange() {
  var labels = ['Employee', 'Name', 'Department', 'Old number', 'New number'];
  for (var i = 0; i < labels.length; i++) show('value' + i, labels[i] + ': ' + arguments[i]);
}
// The list that opened the form shows it done on its next refresh.
function submitForm() {
  try { localStorage.setItem('sent:' + attachmentName, '1'); } catch (e) {}
  show('result', 'Sent');
}
)JS";

// The three arguments go into the markup unescaped, so they must be constant, valid HTML, and the
// attachment name must not contain a double quote. That name is the script's starting value; a
// record with Field1 replaces it, after which submitting stores "sent:" plus the new name.
std::string Build(std::string_view title, std::string_view attachment, std::string_view body) {
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
    page += title;
    page += "</title><meta name=\"viewport\" content=\"width=device-width\"></head><body data-attachment=\"";
    page += attachment;
    page += "\"><h1>";
    page += title;
    page += "</h1><p id=\"request\"></p>";
    page += body;
    page += R"HTML(<h2>Attachments</h2><ul id="attachments"></ul>
<p><a href="hrapp://takephoto/">Take photo</a></p>
<p><button onclick="submitForm()">Submit</button> <a href="hrapp://back/">Back</a></p>
<p id="result"></p><script>)HTML";
    // The script must come after the body's elements: it reads data-attachment and fills the
    // "request" paragraph as soon as it runs.
    page += Script;
    page += "</script></body></html>";
    return page;
}

}  // namespace

std::optional<std::string> Page(std::string_view name) {
    if (name == NewForm)
        return Build("New form", "NEW-FORM", R"HTML(<label for="reason">Reason</label> <input id="reason" name="reason">)HTML");
    // The ids here are those that setPageData fills. The "details" list gets one line for each
    // non-empty value of the record and is cleared first, so a second call does not repeat lines.
    if (name == EditForm)
        return Build("Form", "FORM",
                     R"HTML(<p id="field2"></p><p id="field3"></p><p id="status"></p><ul id="details"></ul>
<label for="note">Note</label> <input id="note" name="note">)HTML");
    // value0 to value4 match the five labels in setPhoneChange by position, so a label added there
    // needs a paragraph here.
    if (name == PhoneChange)
        return Build("Phone number change", "PHONE",
                     R"HTML(<p id="value0"></p><p id="value1"></p><p id="value2"></p><p id="value3"></p><p id="value4"></p>)HTML");
    if (name == Trip)
        return Build("Business trip", "TRIP", R"HTML(<p>Trip to the branch office, three days.</p>)HTML");
    return std::nullopt;
}

}  // namespace host::formpages
