#pragma once

// Texts of the standalone web screens: the page addresses, scripts and commands must match
// the company's pages. In an address format the first "{}" is the web base address, the
// others are values that are percent-encoded before they are put in.
namespace hr {

inline constexpr const char* SchedulePageFormat = "{}schedule/Schedule.html?userKey={}";
inline constexpr const char* ScheduleSwitchImage = "Images/ScheduleSwitch.png";
inline constexpr const char* ScheduleSwitchAltImage = "Images/ScheduleSwitchAlt.png";
inline constexpr const char* ScheduleSwitchScript = "switchView();";
// The branch list's open command; a failed load that names it stays silent on the schedule.
inline constexpr const char* OpenBranchCommand = "openbranch";

inline constexpr const char* LeaveDetailPageFormat = "{}leave/LeaveDetail.html?userKey={}";
inline constexpr const char* LeaveDetailTitle = "Leave balance";

inline constexpr const char* MemoNibName = "MemoViewController";
inline constexpr const char* MemoTitle = "Memo";

inline constexpr const char* SalaryListPageFormat = "{}salary/SalaryList.html?userKey={}";
inline constexpr const char* SalaryListRefreshScript = "refreshList();";
inline constexpr const char* OpenSalaryCommand = "opensalary";
inline constexpr const char* SalaryKeyScript = "getSalaryKey();";
inline constexpr const char* SalaryDetailPageFormat = "{}salary/SalaryDetail.html";
inline constexpr const char* SalaryDetailScript = "showSalary({});";
inline constexpr const char* SalaryDetailTitle = "Salary slip";

inline constexpr const char* BulletinListPageFormat = "{}bulletins/BulletinList.html?userKey={}";
inline constexpr const char* BulletinDetailPageFormat = "{}bulletins/Bulletin.html?key={}";
inline constexpr const char* OpenBulletinCommand = "openbulletin";
inline constexpr const char* BulletinKeyScript = "k;";
inline constexpr const char* BulletinDetailTitle = "Bulletin";

}  // namespace hr
