#pragma once

// Texts of the application shell.
namespace hr {

inline constexpr const char* DidLoginLogLine = "didLogin: notification received";
inline constexpr const char* AliasCallbackLogLine = "Push alias registration answered";
inline constexpr const char* AliasCallbackSelector = "aliasCallBack:tags:alias:";
inline constexpr const char* DidLoginSelector = "didLogin:";

}  // namespace hr
