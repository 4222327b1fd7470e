#pragma once

// Texts of the branch list and the branch maintenance screen. The page addresses, scripts and
// commands must match the company's branch pages; in an address format the first "{}" is the
// web base address, the others are percent-encoded values.
namespace hr {

inline constexpr const char* BranchListPageFormat = "{}branches/BranchList.html?userKey={}";
inline constexpr const char* BranchListRefreshScript = "refreshList();";
// Fields 1 to 7 of the chosen branch; field 8 comes from FormField20Script (ListTexts.h).
inline constexpr const char* BranchField1Script = "getField(1);";
inline constexpr const char* BranchField2Script = "getField(2);";
inline constexpr const char* BranchField3Script = "getField(3);";
inline constexpr const char* BranchField4Script = "getField(4);";
inline constexpr const char* BranchField5Script = "getField(5);";
inline constexpr const char* BranchField6Script = "getField(6);";
inline constexpr const char* BranchField7Script = "getField(7);";

inline constexpr const char* BranchMaintenancePageFormat = "{}branches/BranchMaintenance.html?userKey={}";
inline constexpr const char* BranchMaintenanceTitle = "Branch";
inline constexpr const char* SendLocationCommand = "sendlocation";
// Longitude, then latitude, as JavaScript string literals. The page's answer tells whether it
// took them: a page without the function answers nothing.
inline constexpr const char* SendLocationScriptFormat =
    "typeof setLocation === 'function' ? (setLocation({}, {}), 'ok') : '';";
inline constexpr const char* LocationTakenAnswer = "ok";
inline constexpr const char* LocationSentText = "Your location was handed to the page.";
inline constexpr const char* LocationFailedText = "Your location could not be handed to the page.";

}  // namespace hr
