#pragma once

#include <string_view>

namespace host {

// The part every demo list page shares: a row link sets `row` (an object of the row's values)
// before its bridge link is followed, and the client reads the row back through these
// functions. Values only ever come back as text.
inline constexpr std::string_view ListPageScript = R"JS(
var row = {}, refreshes = 0;
function choose(values) { row = values; }
function value(v) { return v == null ? '' : String(v); }
function getField(n) { return value(row['f' + n]); }
function getFormKind() { return value(row.kind); }
function getListPageValue() { return value(row.listValue); }
function getAttachmentName() { return value(row.attachment); }
)JS";

}  // namespace host
