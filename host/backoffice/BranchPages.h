#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

class BackOfficeData;

// The company's branch pages under the web base address: the branch list (its rows hand the
// chosen branch to the client's bridge), the maintenance page of one branch (it asks the client
// for the device's location and records it as the branch's location) and the two exchanges
// behind them. The branches are demo data; recorded locations are the back office's state.
namespace branchpages {

inline constexpr std::string_view BranchList = "branches/BranchList.html";
inline constexpr std::string_view BranchMaintenance = "branches/BranchMaintenance.html";
// The list's rows as JSON, read again by the list's refresh.
inline constexpr std::string_view Branches = "branches/Branches.json";
// POST, JSON {"branch", "longitude", "latitude"}: records the branch's location.
inline constexpr std::string_view SaveLocation = "branches/SaveLocation";

// The page (or the rows) under the web base address, or nullopt for none of them.
std::optional<std::string> Page(std::string_view name, const BackOfficeData& data);

struct SaveAnswer {
    int status = 200;
    std::string text;  // what the page shows
};
// A save request's body: a known branch and two decimal numbers in range are recorded.
SaveAnswer Save(const std::string& body, BackOfficeData& data);

}  // namespace branchpages
}  // namespace host
