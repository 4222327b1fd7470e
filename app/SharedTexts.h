#pragma once

// Texts that many screens share.
namespace hr {

inline constexpr const char* LoadingText = "Loading...";
inline constexpr const char* ErrorTitle = "Error";
inline constexpr const char* SuccessTitle = "Success";
inline constexpr const char* FailureText = "The request failed. Please try again later.";
inline constexpr const char* NetworkErrorText = "No network connection. Please check your network settings.";
inline constexpr const char* OkButtonText = "OK";
inline constexpr const char* CancelButtonText = "Cancel";
inline constexpr const char* PictureFileExtension = ".png";
inline constexpr const char* CacheFolder = "PictureCache";
inline constexpr const char* BridgeScheme = "hrapp";
inline constexpr const char* BackCommand = "back";
// Joins a shift's date and time before parsing, and the parts of the home screen's user line.
inline constexpr const char* PartSeparator = " ";
// No position fix is at hand (punching, branch maintenance).
inline constexpr const char* NoLocationText =
    "Your location is not known yet. Please wait a moment and try again.";

}  // namespace hr
