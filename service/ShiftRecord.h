#pragma once

#include <optional>
#include <string>

namespace hr {

// One shift of the signed-in user: a date (yyyy-MM-dd) and two times (HH:mm, seconds may
// follow); an empty time means no reminder for it.
struct ShiftRecord {
    std::optional<std::string> Date;
    std::optional<std::string> StartTime;
    std::optional<std::string> EndTime;
};

}  // namespace hr
