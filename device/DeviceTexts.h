#pragma once

// Texts of the device features.
namespace hr {

// Key and value of the one user-info entry that marks a shift reminder among the
// application's local notifications.
inline constexpr const char* ShiftReminderTag = "ShiftReminder";
inline constexpr const char* ShiftStartAlertBody = "Your shift starts soon.";
inline constexpr const char* ShiftEndAlertBody = "Your shift ends soon.";

// The attendance punching screen.
inline constexpr const char* AttendanceNibName = "AttendanceViewController";
inline constexpr const char* AttendanceTitle = "Punch";
inline constexpr const char* ScanButtonTitle = "Scan the punch code";
inline constexpr const char* InvalidScanText = "This is not a punch code.";
inline constexpr const char* PunchFailedText = "The punch could not be sent. Please try again.";
inline constexpr const char* PunchSucceededText = "Your punch has been recorded.";
inline constexpr const char* TorchButtonTitle = "Torch";

// Console lines of the location tracker.
inline constexpr const char* AltitudeLabel = "Altitude: ";
inline constexpr const char* AltitudeUnitText = " metres";
inline constexpr const char* LongitudeLabel = "Longitude: ";
inline constexpr const char* LatitudeLabel = "Latitude: ";
inline constexpr const char* CourseLabel = "Course: ";
inline constexpr const char* SpeedLabel = "Speed: ";
inline constexpr const char* LocationServicesOffText = "Location services are off.";

}  // namespace hr
