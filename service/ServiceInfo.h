#pragma once

#include <optional>
#include <string>

namespace hr {

// One entry of the directory's reply.
struct ServiceInfo {
    std::optional<std::string> ServiceAddress;   // the back-office service address
    std::optional<std::string> LatestVersion;    // a decimal number as text
    std::optional<std::string> ForceUpdate;      // forced when it equals ForceUpdateValue
    std::optional<std::string> DownloadAddress;  // where a newer client is installed from
    std::optional<std::string> WebBaseAddress;   // base address of the company's web pages
};

}  // namespace hr
