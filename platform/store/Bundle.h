#pragma once

#include <filesystem>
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

    static Bundle& MainBundle();
    explicit Bundle(Environment& environment);

    const std::filesystem::path& BundlePath() const { return path_; }

    // The file "name.type" (or "name" for an empty type) in the bundle folder when it
    // exists. Names that could reach outside the folder ("/", "..") find nothing.
    std::optional<std::filesystem::path> PathForResource(const std::string& name,
                                                         const std::string& type) const;

    // An entry of the information dictionary as text (integers in decimal, booleans as
    // "true"/"false"), e.g. CFBundleVersion, CFBundleShortVersionString.
    std::optional<std::string> ObjectForInfoDictionaryKey(const std::string& key) const;
    const Dictionary& InfoDictionary() const { return info_; }

    // A text of the deployment file { "<table>": { "<key>": "<value>" } }.
    std::optional<std::string> DeploymentValue(const std::string& table, const std::string& key) const;

  private:
    std::filesystem::path path_;
    Dictionary info_ = Dictionary::object();
    Dictionary deployment_ = Dictionary::object();
};

}  // namespace platform
