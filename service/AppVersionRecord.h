#pragma once

#include <optional>
#include <string>

namespace hr {

// The reply of GetAppVersion. Kept, never read.
struct AppVersionRecord {
    std::optional<std::string> Version;
    std::optional<std::string> MinimumVersion;
    std::optional<std::string> ForceUpdate;
    std::optional<std::string> DownloadAddress;
    std::optional<std::string> Description;
};

}  // namespace hr
