#pragma once

#include <string>

namespace host {

// One punch the back office received, as sent, with the reply it gave.
struct PunchEntry {
    std::string userKey;
    std::string code1;
    std::string code2;
    std::string longitude;
    std::string latitude;
    std::string reply;
    bool accepted = false;

    bool operator==(const PunchEntry&) const = default;
};

}  // namespace host
