#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The company's approval list and trip pages under the web base address, with demo data of
// their own. The approval list opens the form pages (FormPages.h) through the client's bridge;
// a form a person submitted there shows as approved when the list is refreshed.
namespace approvalpages {

inline constexpr std::string_view ApprovalList = "approvals/ApprovalList.html";
inline constexpr std::string_view TripHistory = "trips/TripHistory.html";
inline constexpr std::string_view TripApply = "trips/TripApply.html";
inline constexpr std::string_view TripCancel = "trips/TripCancel.html";

// The page under the web base address (query left off), or nullopt for none of them.
std::optional<std::string> Page(std::string_view name);

}  // namespace approvalpages
}  // namespace host
