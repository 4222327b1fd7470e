#pragma once

// Texts and bundle files of the home tabs and the home screen.
namespace hr {

// Tabs: image files of the bundle and titles. Each title is also the navigation title of
// its tab's screen; RemindersTitle also names the reminders row of the settings.
inline constexpr const char* HomeTabImage = "Images/TabHome.png";
inline constexpr const char* HomeTabTitle = "Home";
inline constexpr const char* SettingsTabImage = "Images/TabSettings.png";
inline constexpr const char* SettingsTabTitle = "Settings";
inline constexpr const char* FourthTabImage = "Images/TabReminders.png";
inline constexpr const char* RemindersTitle = "Shift reminders";
inline constexpr const char* BulletinsTabImage = "Images/TabBulletins.png";
inline constexpr const char* BulletinsTabTitle = "Bulletins";

// The home screen.
inline constexpr const char* HomeNibName = "HomeViewController";
inline constexpr const char* HomeHeaderText = "Employee self-service";
// Joins the second and third parts of the user line (PartSeparator joins the first two).
inline constexpr const char* InfoSeparator = "|";

// The menu's features. The codes are the ones the back office grants in the login reply.
inline constexpr const char* FeatureCode1 = "F0001";
inline constexpr const char* FeatureCode2 = "F0002";
inline constexpr const char* FeatureCode3 = "F0003";
inline constexpr const char* FeatureCode4 = "F0004";
inline constexpr const char* FeatureCode5 = "F0005";
inline constexpr const char* FeatureCode6 = "F0006";
inline constexpr const char* FeatureCode7 = "F0007";
inline constexpr const char* FeatureCode8 = "F0008";
inline constexpr const char* FeatureCode9 = "F0009";
inline constexpr const char* FeatureCode10 = "F0010";

inline constexpr const char* FeatureImage1 = "Images/MenuSchedule.png";
inline constexpr const char* FeatureImage2 = "Images/MenuPunch.png";
inline constexpr const char* FeatureImage3 = "Images/MenuNotices.png";
inline constexpr const char* FeatureImage4 = "Images/MenuLeave.png";
inline constexpr const char* FeatureImage5 = "Images/MenuTrips.png";
inline constexpr const char* FeatureImage6 = "Images/MenuOvertime.png";
inline constexpr const char* FeatureImage7 = "Images/MenuExceptions.png";
inline constexpr const char* FeatureImage8 = "Images/MenuExceptionRecords.png";
inline constexpr const char* FeatureImage9 = "Images/MenuApprovals.png";
inline constexpr const char* FeatureImage10 = "Images/MenuBranches.png";

// Titles of the screens the menu opens; feature 10's button shows its title too.
inline constexpr const char* FeatureTitle1 = "Work schedule";
inline constexpr const char* FeatureTitle2 = "Attendance";
inline constexpr const char* FeatureTitle4 = "Leave";
inline constexpr const char* FeatureTitle5 = "Business trips";
inline constexpr const char* FeatureTitle6 = "Overtime";
inline constexpr const char* FeatureTitle7 = "Attendance exceptions";
inline constexpr const char* FeatureTitle8 = "Exception records";
inline constexpr const char* FeatureTitle9 = "Approvals";
inline constexpr const char* FeatureTitle10 = "Branches";

}  // namespace hr
