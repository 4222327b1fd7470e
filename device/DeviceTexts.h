#pragma once

// Texts of the device features.
namespace hr {

// Key and value of the one user-info entry that marks a shift reminder among the
// application's local notifications.
inline constexpr const char* ShiftReminderTag = "ShiftReminder";
inline constexpr const char* ShiftStartAlertBody = "Your shift starts soon.";
inline constexpr const char* ShiftEndAlertBody = "Your shift ends soon.";

}  // namespace hr
