/*
 * Turns the JSON text a page answered with into a WebPagePrintout. Read parses the text once, then
 * fetches members through the small helpers above it, which check that a member exists and has the
 * expected type before converting it, and otherwise give an empty text, false, 0 or the caller's
 * fallback. Lines and items past their limits are counted instead of stored, so one bad or surplus
 * entry does not stop the rest from being read.
 */
#include "platform/web/WebPagePrintout.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/JsonText.h"

namespace platform {
namespace {

using Json = nlohmann::json;

std::string PrintoutText(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool PrintoutFlag(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

// A finite number within the view's coordinates; anything else is 0.
double PrintoutNumber(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return 0;
    const double value = found->get<double>();
    return std::isfinite(value) && std::fabs(value) < 1e9 ? value : 0;
}

// A whole number from 0 to the largest int; anything else (missing, a text, a fraction, too
// large) is the fallback, never a number that names something else.
long PrintoutCount(const Json& object, const char* key, long fallback) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return fallback;
    const double value = found->get<double>();
    // A value of 2.5 differs from its floor and gives the fallback, while 3.0 passes as 3. The
    // upper bound lets Read narrow the index to int without loss.
    if (!std::isfinite(value) || value < 0 || value != std::floor(value) ||
        value > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<long>(value);
}

UIWebPageElement::Role ItemRole(const std::string& role) {
    using Role = UIWebPageElement::Role;
    // A missing or unknown role, which arrives here as an empty or unmatched text, reads as a
    // field.
    return role == "link" ? Role::Link : role == "button" ? Role::Button : Role::Field;
}

}  // namespace

WebPagePrintout WebPagePrintout::Read(std::string_view answer) {
    WebPagePrintout printout;
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // fails the object test below.
    const auto page = Json::parse(WithBrokenCharactersReplaced(answer), nullptr, false);
    if (!page.is_object()) return printout;
    printout.Title = PrintoutText(page, "title");
    // The page's own count of what it left out, plus what it sent beyond the bounds.
    printout.LinesLeftOut = static_cast<std::size_t>(PrintoutCount(page, "moreLines", 0));
    printout.ItemsLeftOut = static_cast<std::size_t>(PrintoutCount(page, "moreItems", 0));
    if (const auto lines = page.find("lines"); lines != page.end() && lines->is_array()) {
        for (const auto& line : *lines) {
            if (!line.is_string()) continue;
            // The limit is tested after the type, so entries that are no strings neither take a
            // place nor count as left out. With moreLines 5 and 20003 strings, 20000 are kept and
            // LinesLeftOut ends at 8.
            if (printout.Lines.size() >= MaxLines) {
                ++printout.LinesLeftOut;
                continue;
            }
            printout.Lines.push_back(line.get<std::string>());
        }
    }
    printout.Offset = CGPoint(PrintoutNumber(page, "x"), PrintoutNumber(page, "y"));
    const auto items = page.find("items");
    // Without an item list, the title, lines and offset read so far are still returned.
    if (items == page.end() || !items->is_array()) return printout;
    for (const auto& item : *items) {
        if (!item.is_object()) continue;
        if (printout.Items.size() >= MaxItems) {
            ++printout.ItemsLeftOut;
            continue;
        }
        UIWebPageElement::Data data;
        data.ElementRole = ItemRole(PrintoutText(item, "role"));
        data.Index = static_cast<int>(PrintoutCount(item, "index", -1));
        data.Text = PrintoutText(item, "text");
        data.Name = PrintoutText(item, "name");
        data.Label = PrintoutText(item, "label");
        data.Value = PrintoutText(item, "value");
        data.Type = PrintoutText(item, "type");
        data.Checked = PrintoutFlag(item, "checked");
        data.Disabled = PrintoutFlag(item, "disabled");
        data.Focused = PrintoutFlag(item, "focused");
        const double width = PrintoutNumber(item, "w");
        const double height = PrintoutNumber(item, "h");
        // A negative width or height becomes 0, while negative x and y stay as sent.
        data.Rect = CGRect(PrintoutNumber(item, "x"), PrintoutNumber(item, "y"), width < 0 ? 0 : width,
                           height < 0 ? 0 : height);
        printout.Items.push_back(std::move(data));
    }
    return printout;
}

}  // namespace platform
