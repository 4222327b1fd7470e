/*
 * Serialises shifts to compact JSON text, in the order given and with each record's members in the
 * order written here.
 */
#include "host/backoffice/ShiftEntry.h"

#include <nlohmann/json.hpp>

namespace host {

std::string ShiftEntry::ToJson(const std::vector<ShiftEntry>& shifts) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& shift : shifts) {
        list.push_back({{"Date", shift.date}, {"StartTime", shift.startTime}, {"EndTime", shift.endTime}});
    }
    return list.dump();
}

}  // namespace host
