/*
 * Serialises directory entries to compact JSON text, using ordered_json because plain
 * nlohmann::json would sort the members by name.
 */
#include "host/backoffice/ServiceInfo.h"

#include <nlohmann/json.hpp>

namespace host {

std::string ServiceInfo::ToJson(const std::vector<ServiceInfo>& entries) {
    // Starts as an array so that no entries give [] and not null.
    auto list = nlohmann::ordered_json::array();
    for (const auto& entry : entries) {
        list.push_back({
            {"ServiceAddress", entry.serviceAddress},
            {"LatestVersion", entry.latestVersion},
            {"ForceUpdate", entry.forceUpdate},
            {"DownloadAddress", entry.downloadAddress},
            {"WebBaseAddress", entry.webBaseAddress},
        });
    }
    return list.dump();
}

}  // namespace host
