#include "platform/core/LocalDateTime.h"

#include <chrono>
#include <cstdio>

namespace platform {

bool LocalDateTime::IsValid() const {
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && date.ok() && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::string LocalDateTime::ToString() const {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

}  // namespace platform
