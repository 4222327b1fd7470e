/*
 * Reads a text setting from the user defaults; whenAbsent must not be null, since a std::string
 * may be built from it.
 */
#include "app/SettingsKeys.h"

#include "platform/store/UserDefaults.h"

namespace hr {

std::string SettingText(const char* key, const char* whenAbsent) {
    return platform::UserDefaults::StandardUserDefaults().StringForKey(key).value_or(whenAbsent);
}

}  // namespace hr
