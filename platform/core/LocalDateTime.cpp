/*
 * Checks a zone-less date and time against the calendar and writes it as fixed-width text;
 * ToString does not call IsValid first.
 */
#include "platform/core/LocalDateTime.h"

#include <chrono>
#include <cstdio>

namespace platform {

bool LocalDateTime::IsValid() const {
    // Ranges first: std::chrono::day and month keep only 8 bits, so day 261 would pass as 5.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // ok() knows month lengths and leap years: 2023-02-29 passes the ranges above but fails here.
    // Second 60 is refused too.
    return date.ok() && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::string LocalDateTime::ToString() const {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

}  // namespace platform
