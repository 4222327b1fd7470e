#pragma once

#include <string>
#include <vector>

namespace host {

// One shift of a user: date yyyy-MM-dd, times HH:mm; an empty time means none.
struct ShiftEntry {
    std::string date;
    std::string startTime;
    std::string endTime;

    // The shift-list reply text: a JSON list, members in record order.
    static std::string ToJson(const std::vector<ShiftEntry>& shifts);
};

}  // namespace host
