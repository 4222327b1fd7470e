#pragma once

#include <string>
#include <vector>

namespace host {

// One directory entry for a service code.
struct ServiceInfo {
    std::string serviceAddress;
    std::string latestVersion = "1.0";
    std::string forceUpdate = "0";
    std::string downloadAddress;
    std::string webBaseAddress;

    // The directory's reply text: a JSON list of the entries, members in record order.
    static std::string ToJson(const std::vector<ServiceInfo>& entries);
};

}  // namespace host
