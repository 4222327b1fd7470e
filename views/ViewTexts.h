#pragma once

// Texts of the shared views.
namespace hr {

// The count badge's picture for ten and more.
inline constexpr const char* CountOverflowImage = "CountMore.png";

// The scanner overlay: viewfinder, scan line and hint.
inline constexpr const char* ScanFrameImage = "Images/ScanFrame.png";
inline constexpr const char* ScanLineImage = "Images/ScanLine.png";
inline constexpr const char* ScanHintText = "Hold the punch code inside the frame.";

// The punch result card.
inline constexpr const char* PunchSuccessImage = "Images/PunchSuccess.png";
inline constexpr const char* PunchFailureImage = "Images/PunchFailure.png";
inline constexpr const char* RetryButtonTitle = "Scan again";

}  // namespace hr
