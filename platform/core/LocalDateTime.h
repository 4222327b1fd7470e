#pragma once

#include <compare>
#include <string>

namespace platform {

// A wall-clock date and time without a zone, to the second. A TimeZone turns it into an
// instant.
struct LocalDateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // A real calendar date (leap years included) and a time of day.
    bool IsValid() const;
    // "yyyy-MM-dd HH:mm:ss"
    std::string ToString() const;

    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

}  // namespace platform
