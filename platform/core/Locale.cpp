/*
 * Reads dates by format patterns and writes numbers with a locale's separators. ParseDateTime
 * tries the locale's formats in order through ParseDateTimeExact, which trims the text, runs the
 * recursive Match and then checks the result against the calendar. FormatNumber takes digits and
 * exponent from std::to_chars and lays them out itself, so the C locale plays no part. The current
 * locale is held by the environment's LocaleSettings service, which copies it in and out under a
 * mutex.
 */
#include "platform/core/Locale.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Environment.h"

namespace platform {
namespace {

// A date part left at -1 was not in the format, which ParseDateTimeExact refuses; a missing time
// part counts as 0, so "H:mm" gives second 0.
struct Fields {
    int year = -1;
    int month = -1;
    int day = -1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

bool IsTokenLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's';
}

// The default case stands for 's': Match calls this only after IsTokenLetter has accepted the
// letter.
int* FieldFor(char letter, Fields& fields) {
    switch (letter) {
        case 'y':
            return &fields.year;
        case 'M':
            return &fields.month;
        case 'd':
            return &fields.day;
        case 'H':
            return &fields.hour;
        case 'm':
            return &fields.minute;
        default:
            return &fields.second;
    }
}

// Whole-text match of format against text, backtracking over optional parts and the width
// of one-letter fields.
bool Match(std::string_view format, std::string_view text, Fields fields, Fields& out) {
    // out is written only here, when format and text end together; fields goes by value, so a
    // failed branch leaves no trace in the next one tried.
    if (format.empty()) {
        if (!text.empty()) return false;
        out = fields;
        return true;
    }
    const char c = format.front();
    if (c == '[') {
        int depth = 0;
        std::size_t close = 0;
        // Depth counting finds the bracket that closes this one, so optional parts may nest. The
        // '[' is at index 0, so a found close is at least 1 and 0 can mean "none".
        for (std::size_t i = 0; i < format.size(); ++i) {
            if (format[i] == '[') ++depth;
            if (format[i] == ']' && --depth == 0) {
                close = i;
                break;
            }
        }
        if (close == 0) return false;  // unbalanced format
        const std::string_view rest = format.substr(close + 1);
        const std::string with = std::string(format.substr(1, close - 1)) + std::string(rest);
        // The optional part is tried as present first, then as absent: for "[:ss]" the rest is
        // matched after ":ss", and failing that without it. The string "with" outlives the call
        // that views it.
        return Match(with, text, fields, out) || Match(rest, text, fields, out);
    }
    if (!IsTokenLetter(c)) {
        if (text.empty() || text.front() != c) return false;
        return Match(format.substr(1), text.substr(1), fields, out);
    }
    std::size_t run = 1;
    while (run < format.size() && format[run] == c) ++run;
    std::size_t minWidth = 0;
    std::size_t maxWidth = 0;
    if (c == 'y') {
        if (run != 4) return false;
        minWidth = maxWidth = 4;
    } else if (run == 1) {
        minWidth = 1;
        maxWidth = 2;
    } else if (run == 2) {
        minWidth = maxWidth = 2;
    } else {
        return false;
    }
    // The wider reading goes first: "12" under "d" is tried as 12, then as 1 with "2" left for the
    // rest of the format. minWidth is at least 1 here, so the unsigned width cannot wrap below
    // zero.
    for (std::size_t width = maxWidth; width >= minWidth; --width) {
        if (text.size() < width) continue;
        int value = 0;
        bool digits = true;
        for (std::size_t i = 0; i < width; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                digits = false;
                break;
            }
            value = value * 10 + (text[i] - '0');
        }
        if (!digits) continue;
        Fields next = fields;
        *FieldFor(c, next) = value;
        if (Match(format.substr(run), text.substr(width), next, out)) return true;
    }
    return false;
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

Locale::Locale(std::string name, std::string decimalSeparator, std::string groupSeparator,
               std::vector<std::string> dateTimeFormats)
    : name_(std::move(name)),
      decimalSeparator_(std::move(decimalSeparator)),
      groupSeparator_(std::move(groupSeparator)),
      dateTimeFormats_(std::move(dateTimeFormats)) {}

Locale Locale::Invariant() {
    return Locale("invariant", ".", ",", {"yyyy-M-d H:mm[:ss]", "yyyy/M/d H:mm[:ss]"});
}

Locale Locale::CommaDecimal() {
    return Locale("comma-decimal", ",", ".", {"d.M.yyyy H:mm[:ss]", "yyyy-M-d H:mm[:ss]"});
}

Locale Locale::Current() {
    // Lets formatting and parsing work before an environment runs; SetCurrent has no such fallback
    // and needs one running.
    if (!Environment::HasCurrent()) return Invariant();
    return Environment::Current().Service<LocaleSettings>().Get();
}

void Locale::SetCurrent(const Locale& locale) {
    Environment::Current().Service<LocaleSettings>().Set(locale);
}

std::string Locale::FormatNumber(double value) const {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Also catches negative zero, which therefore loses its sign.
    if (value == 0) return "0";

    // The shortest round-trip digits and their exponent, e.g. "1.1642e+02".
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') digits += c;
    }
    // The text after 'e' is signed, as "+02" or "-06", and atoi takes both. It needs a terminated
    // string, which the view is not, hence the copy.
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-5 && magnitude < 1e15) {
        // Below 1 the exponent gives the zeros after the separator: 0.00012 has digits "12" and
        // exponent -4, so three zeros come first.
        if (exponent < 0) {
            out +=
                "0" + decimalSeparator_ + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            // 116.42 has digits "11642" and exponent 2, so three integer digits: "116", separator,
            // "42". 1500 has only "15" for four places and is filled up with two zeros.
            const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= integerDigits) {
                out += digits + std::string(integerDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, integerDigits) + decimalSeparator_ + digits.substr(integerDigits);
            }
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += decimalSeparator_ + digits.substr(1);
    char exponentText[16];
    // At least two exponent digits, always with a sign: 1e-6 ends in "E-06", 1e100 in "E+100".
    std::snprintf(exponentText, sizeof exponentText, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exponentText;
}

std::optional<LocalDateTime> Locale::ParseDateTimeExact(std::string_view text, std::string_view format) {
    Fields fields;
    if (!Match(format, TrimSpaces(text), Fields{}, fields)) return std::nullopt;
    // A format without year, month or day can match the text and still gives nothing, since no
    // date could be made from it.
    if (fields.year < 0 || fields.month < 0 || fields.day < 0) return std::nullopt;
    LocalDateTime result{fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second};
    if (!result.IsValid()) return std::nullopt;
    return result;
}

std::optional<LocalDateTime> Locale::ParseDateTime(std::string_view text) const {
    for (const auto& format : dateTimeFormats_) {
        // A match that is no real date, such as 31 February, counts as a failure of that format,
        // and the next one is tried.
        if (auto parsed = ParseDateTimeExact(text, format)) return parsed;
    }
    return std::nullopt;
}

LocaleSettings::LocaleSettings(Environment&) : locale_(Locale::Invariant()) {}

// Returns a copy, so the caller's locale stays whole when another thread calls Set.
Locale LocaleSettings::Get() const {
    std::lock_guard lock(mutex_);
    return locale_;
}

void LocaleSettings::Set(const Locale& locale) {
    std::lock_guard lock(mutex_);
    locale_ = locale;
}

}  // namespace platform
