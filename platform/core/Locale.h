#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/LocalDateTime.h"

namespace platform {

class Environment;

// Number and date conventions of the device. Date-and-time formats use yyyy (four digits),
// MM dd HH mm ss (two digits), M d H m s (one or two digits), other characters literally,
// and [ ] around an optional part, e.g. "yyyy-MM-dd HH:mm[:ss]". Matching backtracks over
// each optional part and each one-letter field's width, so its work doubles with each of them
// in one format: formats are the program's own constants, with a few such parts at most
// (the texts matched against them may be anything).
class Locale {
  public:
    Locale(std::string name, std::string decimalSeparator, std::string groupSeparator,
           std::vector<std::string> dateTimeFormats);

    // '.' decimals, ',' groups, ISO dates ("2026-01-05 08:30[:00]", also with '/').
    static Locale Invariant();
    // ',' decimals, '.' groups, day-first dates ("5.1.2026 08:30") and ISO dates.
    static Locale CommaDecimal();

    // The running environment's locale (Invariant until set, or without an environment).
    static Locale Current();
    static void SetCurrent(const Locale& locale);

    const std::string& Name() const { return name_; }
    const std::string& DecimalSeparator() const { return decimalSeparator_; }
    const std::string& GroupSeparator() const { return groupSeparator_; }
    const std::vector<std::string>& DateTimeFormats() const { return dateTimeFormats_; }

    // The general number format: the shortest text that reads back as the same double,
    // no trailing zeros, fixed-point for magnitudes from 0.00001 up to 1e15, otherwise
    // scientific ("1E-06", "1.5E+15"); the locale's decimal separator.
    std::string FormatNumber(double value) const;

    // The first of the locale's formats that the whole text (spaces around it allowed)
    // matches and that gives a real date and time.
    std::optional<LocalDateTime> ParseDateTime(std::string_view text) const;
    static std::optional<LocalDateTime> ParseDateTimeExact(std::string_view text, std::string_view format);

  private:
    std::string name_;
    std::string decimalSeparator_;
    std::string groupSeparator_;
    std::vector<std::string> dateTimeFormats_;
};

// The environment's current locale, as a service of it.
class LocaleSettings {
  public:
    explicit LocaleSettings(Environment&);
    Locale Get() const;
    void Set(const Locale& locale);

  private:
    mutable std::mutex mutex_;
    Locale locale_;
};

}  // namespace platform
