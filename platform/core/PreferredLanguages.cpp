/*
 * Works out the user's languages from the environment variables once, when the service is built,
 * and hands out copies under a mutex. Later changes to the variables have no effect; only Set
 * changes the list.
 */
#include "platform/core/PreferredLanguages.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/core/Environment.h"

namespace platform {

PreferredLanguages::PreferredLanguages(Environment&) {
    std::vector<std::string> names;
    if (const char* list = std::getenv("LANGUAGE"); list != nullptr && *list != '\0') {
        std::stringstream stream(list);
        for (std::string name; std::getline(stream, name, ':');) names.push_back(name);
    }
    // Only the first of these that is set and not empty counts, and it comes after the LANGUAGE
    // entries. LANGUAGE "de_AT:de" with LANG "en_US.UTF-8" gives de-AT, de, en-US.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
            names.emplace_back(value);
            break;
        }
    for (const auto& name : names) {
        auto tag = TagFromLocaleName(name);
        if (!tag.empty() && std::find(languages_.begin(), languages_.end(), tag) == languages_.end())
            languages_.push_back(std::move(tag));
    }
    // Reached when nothing is set or only "C" or "POSIX" names are.
    if (languages_.empty()) languages_.push_back("en");
}

std::vector<std::string> PreferredLanguages::Current() {
    return Environment::Current().Service<PreferredLanguages>().Get();
}

std::vector<std::string> PreferredLanguages::Get() const {
    std::lock_guard lock(mutex_);
    return languages_;
}

void PreferredLanguages::Set(std::vector<std::string> languages) {
    std::lock_guard lock(mutex_);
    // Stored as given, without the conversion or duplicate check of the constructor.
    languages_ = std::move(languages);
}

std::string PreferredLanguages::TagFromLocaleName(const std::string& name) {
    // Cuts encoding and modifier: "de_DE.UTF-8" becomes "de_DE", then "de-DE". "C.UTF-8" becomes
    // "C" and is dropped as no language.
    std::string tag = name.substr(0, name.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") return {};
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

}  // namespace platform
