#pragma once

// Texts of the form history and the attendance exception lists. Paths, scripts and commands
// must match the company's pages; in a path format every "{}" is a value that is
// percent-encoded before it is put in.
namespace hr {

// The form history: leave forms (mode FormKindA) or the other form kind.
inline constexpr const char* FormHistoryPathA = "history/LeaveHistory.html";
inline constexpr const char* FormHistoryPathB = "history/OvertimeHistory.html";
inline constexpr const char* FormHistoryRefreshScript = "refreshList();";
inline constexpr const char* LeaveBalanceImage = "Images/LeaveBalance.png";
inline constexpr const char* OpenHistoryFormCommand = "openform";
inline constexpr const char* HistoryField8Script = "getField(8);";
inline constexpr const char* HistoryField10Script = "getField(10);";
inline constexpr const char* HistoryField11Script = "getField(11);";
inline constexpr const char* HistoryField12Script = "getField(12);";
inline constexpr const char* HistoryField19Script = "getField(19);";
inline constexpr const char* HistoryField22Script = "getField(22);";
// User key, then profile field 1 (mode FormKindA) or 2.
inline constexpr const char* HistoryEditPathA = "forms/EditForm.html?form=leave&userKey={}&group={}";
inline constexpr const char* HistoryEditPathB = "forms/EditForm.html?form=overtime&userKey={}&group={}";
inline constexpr const char* HistoryEditTitleA = "Leave form";
inline constexpr const char* HistoryEditTitleB = "Overtime form";
// Mode FormKindA: user key, profile field 1. Otherwise: user key, profile fields 2, 4 and 5.
inline constexpr const char* NewFormPathA = "forms/ApplyForm.html?form=leave&userKey={}&group={}";
inline constexpr const char* NewFormPathB =
    "forms/ApplyForm.html?form=overtime&userKey={}&group={}&department={}&office={}";
inline constexpr const char* NewFormTitleA = "New leave form";
inline constexpr const char* NewFormTitleB = "New overtime form";

// The attendance exceptions: missed punches (mode A) and late arrivals (mode B).
inline constexpr const char* ExceptionModeA = "missed";
inline constexpr const char* ExceptionModeB = "lateentry";
inline constexpr const char* ExceptionListPathA = "exceptions/MissedPunches.html";
inline constexpr const char* ExceptionListPathB = "exceptions/LateArrivals.html";
inline constexpr const char* ExceptionRefreshScript = "refreshList();";
inline constexpr const char* OpenExceptionFormCommand = "openexception";
inline constexpr const char* ExceptionStatusScript = "getStatus();";
// The first code is the same "1" that marks a forced update.
inline constexpr const char* ExceptionStatusA = "1";
inline constexpr const char* ExceptionStatusB = "2";
inline constexpr const char* ExceptionStatusC = "3";
inline constexpr const char* ExceptionStatusTextA = "Pending";
inline constexpr const char* ExceptionStatusTextB = "Approved";
inline constexpr const char* ExceptionStatusTextC = "Rejected";
inline constexpr const char* ExceptionField1Script = "getField(1);";
inline constexpr const char* ExceptionField14Script = "getField(14);";
inline constexpr const char* ExceptionField15Script = "getField(15);";
inline constexpr const char* ExceptionField19Script = "getField(19);";
inline constexpr const char* ExceptionField22Script = "getField(22);";
inline constexpr const char* ExceptionFormTitleA = "Missed punch";
inline constexpr const char* ExceptionFormTitleB = "Late arrival";
// User key, then profile field 3. By mode (A: 1 and 2) and whether the record's form kind is
// FormKindC (1 and 3).
inline constexpr const char* ExceptionEditPath1 = "forms/EditForm.html?form=punchcorrection&userKey={}&site={}";
inline constexpr const char* ExceptionEditPath2 = "forms/EditForm.html?form=missedpunch&userKey={}&site={}";
inline constexpr const char* ExceptionEditPath3 = "forms/EditForm.html?form=latecorrection&userKey={}&site={}";
inline constexpr const char* ExceptionEditPath4 = "forms/EditForm.html?form=latearrival&userKey={}&site={}";

}  // namespace hr
