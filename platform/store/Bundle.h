#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Dictionary.h"

namespace platform {

class Environment;

// The application bundle: the read-only folder of resources installed beside the program.
// Its information dictionary (Info.plist) and deployment file (Deployment.json) are read
// once, when the bundle is first used.
class Bundle {
  public:
    static constexpr const char* InfoFileName = "Info.plist";
    static constexpr const char* DeploymentFileName = "Deployment.json";

    // A bundle's default string table: "<table>.json" in its folder, a JSON object of texts.
    static constexpr const char* DefaultStringTable = "Localizable";
    static constexpr const char* StringTableType = "json";

    static Bundle& MainBundle();
    explicit Bundle(Environment& environment);
    // The bundle of a folder (e.g. a language folder of the application bundle).
    explicit Bundle(std::filesystem::path folder);
    // Null when no folder is at the path.
    static std::shared_ptr<Bundle> BundleWithPath(const std::filesystem::path& folder);

    const std::filesystem::path& BundlePath() const { return path_; }

    // The file "name.type" (or "name" for an empty type) in the bundle folder when it
    // exists. Names that could reach outside the folder ("/", "..") find nothing.
    std::optional<std::filesystem::path> PathForResource(const std::string& name,
                                                         const std::string& type) const;

    // An entry of the information dictionary as text (integers in decimal, booleans as
    // "true"/"false"), e.g. CFBundleVersion, CFBundleShortVersionString.
    std::optional<std::string> ObjectForInfoDictionaryKey(const std::string& key) const;
    const Dictionary& InfoDictionary() const { return info_; }

    // The text of the key in the string table (the default table for an empty name); the
    // value when the table has no text for the key, or the key when the value is empty.
    std::string LocalizedString(const std::string& key, const std::string& value,
                                const std::string& table) const;

    // A text of the deployment file { "<table>": { "<key>": "<value>" } }.
    std::optional<std::string> DeploymentValue(const std::string& table, const std::string& key) const;

  private:
    std::filesystem::path path_;
    Dictionary info_ = Dictionary::object();
    Dictionary deployment_ = Dictionary::object();
};

}  // namespace platform
