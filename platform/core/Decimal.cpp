/*
 * Reads, prints and compares decimal numbers kept as a string of digits, a scale and a sign, so
 * nothing is rounded and size is bound by memory. Both the invariant and the locale forms go
 * through TryParseWith and Format, differing only in the separators they pass. Parsing leaves the
 * digits without leading zeros and zero without a sign; Compare depends on both.
 */
#include "platform/core/Decimal.h"

#include <algorithm>
#include <climits>

#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"

namespace platform {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // An empty prefix never matches; this is how the invariant form, with "" as group separator,
    // allows no grouping.
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

std::string StripLeadingZeros(std::string digits) {
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return "0";
    return digits.substr(first);
}

}  // namespace

Decimal::Decimal(std::int64_t value) {
    negative_ = value < 0;
    // Via unsigned so that the most negative value has a magnitude too.
    std::uint64_t magnitude =
        negative_ ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    digits_ = std::to_string(magnitude);
}

// Leaves result untouched on failure. With ',' as decimal and '.' as group separator, "1.234,5"
// gives the digits "12345" and scale 1.
bool Decimal::TryParseWith(std::string_view text, std::string_view decimalSeparator,
                           std::string_view groupSeparator, Decimal& result) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    // Integer part, with group separators only between well-formed groups.
    std::string integer;
    std::size_t groupLength = 0;
    bool grouped = false;
    while (!text.empty()) {
        if (IsDigit(text.front())) {
            integer += text.front();
            ++groupLength;
            // If a text could start with either separator, the decimal one wins.
            text.remove_prefix(1);
        } else if (StartsWith(text, groupSeparator) && !StartsWith(text, decimalSeparator)) {
            // The first group has one to three digits and each later one exactly three, so
            // "1234.567" is refused where '.' separates groups.
            if (groupLength == 0 || (grouped ? groupLength != 3 : groupLength > 3)) return false;
            grouped = true;
            groupLength = 0;
            text.remove_prefix(groupSeparator.size());
        } else {
            break;
        }
    }
    // The last group has no separator after it to trigger the check above: this refuses "1.23"
    // where '.' separates groups.
    if (grouped && groupLength != 3) return false;

    std::string fraction;
    if (StartsWith(text, decimalSeparator)) {
        text.remove_prefix(decimalSeparator.size());
        while (!text.empty() && IsDigit(text.front())) {
            fraction += text.front();
            text.remove_prefix(1);
        }
    }
    // Digits may be missing on one side of the separator but not on both: ".5" and "5." pass, "."
    // does not.
    if (!text.empty() || (integer.empty() && fraction.empty())) return false;
    if (fraction.size() > static_cast<std::size_t>(INT_MAX)) return false;

    Decimal parsed;
    // The scale still counts the fraction's zeros when leading ones are stripped: "0.05" becomes
    // "5" with scale 2.
    parsed.digits_ = StripLeadingZeros(integer + fraction);
    parsed.scale_ = static_cast<int>(fraction.size());
    parsed.negative_ = negative && parsed.digits_ != "0";  // no negative zero
    result = std::move(parsed);
    return true;
}

Decimal Decimal::Parse(std::string_view text) {
    Decimal result;
    if (!TryParse(text, result)) throw FormatException("not a decimal number: " + std::string(text));
    return result;
}

Decimal Decimal::Parse(std::string_view text, const Locale& locale) {
    Decimal result;
    if (!TryParse(text, locale, result)) throw FormatException("not a decimal number: " + std::string(text));
    return result;
}

bool Decimal::TryParse(std::string_view text, Decimal& result) {
    return TryParseWith(text, ".", "", result);
}

bool Decimal::TryParse(std::string_view text, const Locale& locale, Decimal& result) {
    return TryParseWith(text, locale.DecimalSeparator(), locale.GroupSeparator(), result);
}

std::string Decimal::Format(std::string_view decimalSeparator) const {
    std::string digits = digits_;
    const auto scale = static_cast<std::size_t>(scale_);
    // Puts back the zeros parsing stripped, with one digit before the separator: "5" with scale 2
    // becomes "005" and prints as "0.05".
    if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
    std::string out = negative_ ? "-" : "";
    out += digits.substr(0, digits.size() - scale);
    if (scale > 0) {
        out += decimalSeparator;
        out += digits.substr(digits.size() - scale);
    }
    return out;
}

std::string Decimal::ToString() const {
    return Format(".");
}

std::string Decimal::ToString(const Locale& locale) const {
    return Format(locale.DecimalSeparator());
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    if (a.negative_ != b.negative_) return a.negative_ ? -1 : 1;
    // Bring both coefficients to the larger scale, then compare as whole numbers.
    const int scale = std::max(a.scale_, b.scale_);
    // Zero is not padded: "000" would count as longer, and so larger, than the "5" of 0.05.
    std::string x =
        a.digits_ == "0" ? "0" : a.digits_ + std::string(static_cast<std::size_t>(scale - a.scale_), '0');
    std::string y =
        b.digits_ == "0" ? "0" : b.digits_ + std::string(static_cast<std::size_t>(scale - b.scale_), '0');
    int magnitude = 0;
    // Without leading zeros the longer number is the larger; at equal length, the order of the
    // characters is the order of the numbers.
    if (x.size() != y.size()) {
        magnitude = x.size() < y.size() ? -1 : 1;
    } else {
        const int c = x.compare(y);
        magnitude = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Of two negative numbers the one with the larger magnitude is the smaller.
    return a.negative_ ? -magnitude : magnitude;
}

}  // namespace platform
