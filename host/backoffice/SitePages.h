#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The company's other self-service pages under the web base address: the work schedule, the
// leave balance, salary slips and bulletins, with demo data of their own. Their scripts speak
// the client's bridge and offer the functions the client's screens call.
namespace sitepages {

inline constexpr std::string_view Schedule = "schedule/Schedule.html";
inline constexpr std::string_view Leave = "leave/LeaveDetail.html";
inline constexpr std::string_view SalaryList = "salary/SalaryList.html";
inline constexpr std::string_view SalaryDetail = "salary/SalaryDetail.html";
inline constexpr std::string_view BulletinList = "bulletins/BulletinList.html";
inline constexpr std::string_view Bulletin = "bulletins/Bulletin.html";

// The page under the web base address (query left off), or nullopt for none of them.
std::optional<std::string> Page(std::string_view name);

}  // namespace sitepages
}  // namespace host
