#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/NSObject.h"
#include "platform/store/Bundle.h"

namespace hr {

// The chosen interface language: the AppLanguage setting (one of three codes) and the
// bundle of that language's folder, for looking strings up. The screens' texts do not
// depend on it. Main thread only.
class InternationalControl : public platform::NSObject {
  public:
    InternationalControl() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_InternationalControl"; }

    // The bundle of the chosen language's folder; null until InitUserLanguage or
    // SetUserLanguage ran, or when the bundle has no folder for the code.
    static std::shared_ptr<platform::Bundle> LanguageBundle();
    // Stores a default language chosen from the system's first preferred language when none
    // is stored, then loads the folder of the stored one.
    static void InitUserLanguage();
    static std::optional<std::string> GetUserLanguage();
    // Loads the folder of the code and stores the code.
    static void SetUserLanguage(const std::string& code);
    // The key's text in the language's default string table; the key itself without one.
    static std::string GetString(const std::string& key);

    // The language a preferred-language tag picks.
    static std::string DefaultLanguageFor(const std::string& preferred);
};

}  // namespace hr
