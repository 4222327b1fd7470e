#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The company's form history and attendance exception lists under the web base address, with
// demo records: leave and overtime forms, missed punches and late arrivals. A row link hands
// its values to the page's choose() and then sends the bridge's open command; the client
// opens the record in the form pages (FormPages.h).
namespace historypages {

inline constexpr std::string_view LeaveHistory = "history/LeaveHistory.html";
inline constexpr std::string_view OvertimeHistory = "history/OvertimeHistory.html";
inline constexpr std::string_view MissedPunches = "exceptions/MissedPunches.html";
inline constexpr std::string_view LateArrivals = "exceptions/LateArrivals.html";

// The page under the web base address (query left off), or nullopt for none of them.
std::optional<std::string> Page(std::string_view name);

}  // namespace historypages
}  // namespace host
