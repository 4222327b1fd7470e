#pragma once

#include <array>
#include <string_view>

namespace host {

// The demo back office's service code, accounts and punch codes. These are sample
// accounts of the loopback stand-in, not credentials of any real service.
inline constexpr std::string_view DemoServiceCode = "DEMO";

inline constexpr std::string_view DemoSignInUser = "alice";  // signs in at once; may reset the password
inline constexpr std::string_view DemoSignInPassword = "alice123";
inline constexpr std::string_view DemoBindingUser = "bob";  // must bind the device (confirm only)
inline constexpr std::string_view DemoBindingPassword = "bob123";
inline constexpr std::string_view DemoBindingInputUser = "carol";  // must bind the device (types a text)
inline constexpr std::string_view DemoBindingInputPassword = "carol123";
inline constexpr std::string_view DemoRefusedUser = "dave";  // refused with DemoRefusedStatus
inline constexpr std::string_view DemoRefusedPassword = "dave123";
inline constexpr std::string_view DemoRefusedStatus = "This account is locked. Please contact the HR office.";

// Punch codes are the first and third '|'-separated fields of the scanned text.
inline constexpr std::string_view DemoAcceptedPunchCode1 = "HQ-ENTRANCE";
inline constexpr std::string_view DemoAcceptedPunchCode2 = "7F3A";
inline constexpr std::string_view DemoAcceptedScanText = "HQ-ENTRANCE|Main entrance|7F3A";
inline constexpr std::string_view DemoRefusedPunchCode1 = "HQ-ENTRANCE";
inline constexpr std::string_view DemoRefusedPunchCode2 = "0000";
inline constexpr std::string_view DemoRefusedScanText = "HQ-ENTRANCE|Main entrance|0000";
inline constexpr std::string_view DemoRefusedPunchReply =
    "This bar code has expired. Please scan the current one.";

// Where the demo's office stands (WGS-84): the demo device starts with a fix here.
inline constexpr double DemoOfficeLatitude = 39.9087;
inline constexpr double DemoOfficeLongitude = 116.3975;
inline constexpr double DemoFixAccuracy = 10;
// The QR images of the two punch codes, shipped in the repository (relative to its folder).
inline constexpr std::string_view DemoAcceptedCodeImage = "resources/demo/PunchAccepted.png";
inline constexpr std::string_view DemoRefusedCodeImage = "resources/demo/PunchRefused.png";

// The home menu's feature codes, in menu order, as the back office grants them.
inline constexpr std::array<std::string_view, 10> DemoFeatureCodes = {
    "F0001", "F0002", "F0003", "F0004", "F0005", "F0006", "F0007", "F0008", "F0009", "F0010",
};

}  // namespace host
