#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class Locale;

// An exact base-10 number of any size. It keeps the scale it was made with, so "1.0"
// prints as "1.0", while 1.0, 1 and 1.00 compare equal.
class Decimal {
  public:
    Decimal() = default;  // 0
    explicit Decimal(std::int64_t value);

    // Optional surrounding spaces, an optional sign, digits, optionally the decimal
    // separator and more digits (at least one digit in all). Throws FormatException.
    // The invariant form uses '.' and no group separators.
    static Decimal Parse(std::string_view text);
    // The locale's form: its decimal separator; its group separator only between groups
    // of three digits of the integer part ("1.234,5" in a comma-decimal locale).
    static Decimal Parse(std::string_view text, const Locale& locale);
    static bool TryParse(std::string_view text, Decimal& result);
    static bool TryParse(std::string_view text, const Locale& locale, Decimal& result);

    // Digits after the decimal separator as parsed (or 0).
    int Scale() const { return scale_; }
    bool IsNegative() const { return negative_; }
    bool IsZero() const { return digits_ == "0"; }

    std::string ToString() const;                      // invariant: '.'
    std::string ToString(const Locale& locale) const;  // the locale's decimal separator

    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) { return Compare(a, b) <=> 0; }

  private:
    static int Compare(const Decimal& a, const Decimal& b);
    static bool TryParseWith(std::string_view text, std::string_view decimalSeparator,
                             std::string_view groupSeparator, Decimal& result);
    std::string Format(std::string_view decimalSeparator) const;

    bool negative_ = false;
    std::string digits_ = "0";  // the coefficient, no leading zeros
    int scale_ = 0;             // value = coefficient * 10^-scale
};

}  // namespace platform
