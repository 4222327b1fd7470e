/*
 * Keeps the chosen language in two places, its code in the user defaults and the bundle of its
 * folder in a per-application service, and looks strings up in that bundle. InitUserLanguage and
 * SetUserLanguage are the two writers, and each sets both places. GetString reads only the loaded
 * bundle, so a code written straight to the defaults changes no text until one of those two runs.
 */
#include "app/InternationalControl.h"

#include <algorithm>
#include <cctype>

#include "app/SettingsKeys.h"
#include "app/SettingsTexts.h"
#include "platform/core/Environment.h"
#include "platform/core/PreferredLanguages.h"
#include "platform/store/UserDefaults.h"

namespace hr {
namespace {

// The static language bundle, kept per running application.
struct LanguageState {
    explicit LanguageState(platform::Environment&) {}
    std::shared_ptr<platform::Bundle> Bundle;
};

LanguageState& TheLanguageState() {
    return platform::Environment::Current().Service<LanguageState>();
}

std::shared_ptr<platform::Bundle> FolderBundle(const std::string& code) {
    const auto path = platform::Bundle::MainBundle().PathForResource(code, LanguageFolderType);
    return path ? platform::Bundle::BundleWithPath(*path) : nullptr;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

void InternationalControl::Register() {
    platform::ClassRegistry::Register("Zerakmoor_InternationalControl",
                                      [] { return std::make_shared<InternationalControl>(); });
}

std::shared_ptr<platform::Bundle> InternationalControl::LanguageBundle() {
    return TheLanguageState().Bundle;
}

// The tests are substring searches and the first match wins, so their order matters for a tag that
// fits two patterns. A tag that matches nothing gets the first language.
std::string InternationalControl::DefaultLanguageFor(const std::string& preferred) {
    std::string lower = preferred;
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (Contains(lower, FirstLanguagePattern)) return FirstLanguageCode;
    if (Contains(lower, SecondLanguageCode)) return SecondLanguageCode;
    // Pattern A is searched in the lower-case copy, B and C in the tag as received, so letter case
    // counts for those two.
    if (Contains(lower, ThirdLanguagePatternA) || Contains(preferred, ThirdLanguagePatternB) ||
        Contains(preferred, ThirdLanguagePatternC))
        return ThirdLanguageCode;
    return FirstLanguageCode;
}

void InternationalControl::InitUserLanguage() {
    auto code = GetUserLanguage();
    if (!code) {
        const auto preferred = platform::PreferredLanguages::Current();
        // front() on an empty list would be undefined, so an empty list is passed on as an empty
        // tag.
        code = DefaultLanguageFor(preferred.empty() ? std::string() : preferred.front());
        auto& defaults = platform::UserDefaults::StandardUserDefaults();
        defaults.SetString(*code, AppLanguageKey);
        defaults.Synchronize();
    }
    TheLanguageState().Bundle = FolderBundle(*code);
}

std::optional<std::string> InternationalControl::GetUserLanguage() {
    return platform::UserDefaults::StandardUserDefaults().StringForKey(AppLanguageKey);
}

void InternationalControl::SetUserLanguage(const std::string& code) {
    TheLanguageState().Bundle = FolderBundle(code);
    auto& defaults = platform::UserDefaults::StandardUserDefaults();
    defaults.SetString(code, AppLanguageKey);
    defaults.Synchronize();
}

std::string InternationalControl::GetString(const std::string& key) {
    const auto bundle = LanguageBundle();
    return bundle ? bundle->LocalizedString(key, "", "") : key;
}

}  // namespace hr
