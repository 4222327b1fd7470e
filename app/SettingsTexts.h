#pragma once

// Texts of the settings tab: the settings screen, the language screen and the reminder
// settings. RemindersTitle and SettingsTabTitle are in HomeTexts.h.
namespace hr {

inline constexpr const char* SettingsCellId = "SettingsCell";

inline constexpr const char* RememberPasswordLabel = "Remember password";
inline constexpr const char* LanguageLabel = "Language";
inline constexpr const char* CachePicturesLabel = "Keep pictures";
inline constexpr const char* ClearCacheLabel = "Clear picture cache";
inline constexpr const char* ClearCacheQuestion = "Delete all cached pictures?";
inline constexpr const char* CacheClearedText = "The picture cache has been cleared.";
// Some cached picture could not be deleted (the folder is read-only ...): no success is told.
inline constexpr const char* CacheNotClearedText = "Some cached pictures could not be deleted.";

// The three languages: names shown and codes, each code naming a language folder of the
// application bundle ("<code>.lproj").
inline constexpr const char* FirstLanguageName = "简体中文";
inline constexpr const char* FirstLanguageCode = "zh-Hans";
inline constexpr const char* SecondLanguageName = "English";
inline constexpr const char* SecondLanguageCode = "en";
inline constexpr const char* ThirdLanguageName = "繁體中文";
inline constexpr const char* ThirdLanguageCode = "zh-Hant";
inline constexpr const char* LanguageFolderType = "lproj";
// Looked for in the system's first preferred language to choose a default language.
inline constexpr const char* FirstLanguagePattern = "zh-hans";
inline constexpr const char* ThirdLanguagePatternA = "zh-tw";
inline constexpr const char* ThirdLanguagePatternB = "zh-HK";
inline constexpr const char* ThirdLanguagePatternC = "zh-Hant";
// Posted after the language was saved.
inline constexpr const char* LanguageChanged = "LanguageChanged";

// The reminder settings.
inline constexpr const char* AlarmEnabledLabel = "Reminders";
inline constexpr const char* AlarmLeadTimeLabel = "Remind me";
inline constexpr const char* AlarmKindsLabel = "Remind at";
inline constexpr const char* LeadFiveMinutesText = "5 minutes before";
inline constexpr const char* LeadTenMinutesText = "10 minutes before";
// The kinds summary replaces the code "1" after putting this in: it holds no digit 1.
inline constexpr const char* ShiftStartText = "Shift start";
inline constexpr const char* ShiftEndText = "Shift end";

}  // namespace hr
