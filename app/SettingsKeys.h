#pragma once

#include <string>

// Keys of the settings store and the keychain items. The keychain texts find the stored
// device identifier: they must never change from one version to the next.
// ServiceAddressKey is the service layer's own (service/ServiceTexts.h).
namespace hr {

inline constexpr const char* ServiceCodeKey = "ServiceCode";
inline constexpr const char* PushAliasKey = "PushAlias";
inline constexpr const char* SavedUserNameKey = "SavedUserName";
inline constexpr const char* RememberPasswordKey = "RememberPassword";
inline constexpr const char* AppLanguageKey = "AppLanguage";
inline constexpr const char* AlarmEnabledKey = "AlarmEnabled";
inline constexpr const char* AlarmLeadTimeKey = "AlarmLeadTime";
inline constexpr const char* AlarmKindsKey = "AlarmKinds";

// The two texts a boolean setting is written as.
inline constexpr const char* TrueText = "true";
inline constexpr const char* FalseText = "false";

// The text stored under a settings key, or whenAbsent when none is.
std::string SettingText(const char* key, const char* whenAbsent);

inline constexpr const char* DeviceIdGenericTag = "hrclient.device-id";
inline constexpr const char* DeviceIdLabel = "hrclient device identifier";
inline constexpr const char* DeviceIdDescription = "Identifies this installation to the back office";
inline constexpr const char* DeviceIdService = "hrclient";
inline constexpr const char* DeviceIdComment = "Created on first start";
// An identifier no request can carry is kept under this tag (and account) instead.
inline constexpr const char* DeviceIdAsideTag = "hrclient.device-id.unreadable";
inline constexpr const char* SavedPassword = "SavedPassword";

}  // namespace hr
