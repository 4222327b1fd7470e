#pragma once

// Texts shared by the list screens (approvals, form history, attendance exceptions, branches,
// trips): the form kinds, the list address format and the scripts that read the chosen row.
// The scripts name functions of the company's list pages.
namespace hr {

// Form kinds; the first two are also the modes of the form history.
inline constexpr const char* FormKindA = "A";
inline constexpr const char* FormKindB = "B";
inline constexpr const char* FormKindC = "C";
inline constexpr const char* FormKindD = "D";
inline constexpr const char* FormKindScript = "getFormKind();";

// Web base address, page path, user key (percent-encoded).
inline constexpr const char* ListPageFormat = "{}{}?userKey={}";
inline constexpr const char* ListPageValueScript = "getListPageValue();";

// Values of the chosen row that several lists hand on in the same form-record field.
inline constexpr const char* FormField6Script = "getField(6);";
inline constexpr const char* FormField9Script = "getField(9);";
inline constexpr const char* FormField13Script = "getField(13);";
inline constexpr const char* FormField16Script = "getField(16);";
inline constexpr const char* FormField17Script = "getField(17);";
inline constexpr const char* FormField18Script = "getField(18);";
inline constexpr const char* FormField20Script = "getField(20);";
inline constexpr const char* FormField21Script = "getField(21);";
inline constexpr const char* FormField23Script = "getField(23);";

// The new-form and new-trip button.
inline constexpr const char* AddButtonImage = "Images/Add.png";

}  // namespace hr
