/*
 * Serves resources, localized texts and configuration values from one folder. The constructor
 * parses the information dictionary and the deployment file into memory, and lookups of their
 * values then use those copies. String tables are different: LocalizedString finds the table
 * through PathForResource and parses it on each call. Missing or unreadable files lead to empty
 * dictionaries or fallback texts.
 */
#include "platform/store/Bundle.h"

#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/store/PropertyList.h"

namespace platform {
namespace {

// Refuses ".." anywhere in the text, so a name such as "a..b" is refused too. An embedded NUL
// would cut the path short at the system call.
bool IsSafeComponent(const std::string& text) {
    return text.find('/') == std::string::npos && text.find("..") == std::string::npos &&
           text.find('\0') == std::string::npos;
}

}  // namespace

Bundle& Bundle::MainBundle() {
    return Environment::Current().Service<Bundle>();
}

Bundle::Bundle(Environment& environment) : Bundle(environment.BundleFolder()) {}

// The error_code overload reports a failed check as "no directory" instead of throwing.
std::shared_ptr<Bundle> Bundle::BundleWithPath(const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) return nullptr;
    return std::make_shared<Bundle>(folder);
}

std::string Bundle::LocalizedString(const std::string& key, const std::string& value,
                                    const std::string& table) const {
    const std::string fallback = value.empty() ? key : value;
    const auto path = PathForResource(table.empty() ? DefaultStringTable : table, StringTableType);
    if (!path) return fallback;
    try {
        const auto texts = Dictionary::parse(File::ReadAll(*path));
        // A table that parses but is no object, such as an array, is treated like one without the
        // key.
        auto it = texts.is_object() ? texts.find(key) : texts.end();
        if (it != texts.end() && it->is_string()) return it->get<std::string>();
    } catch (const std::exception&) {
        // An unreadable table reads as an empty one.
    }
    return fallback;
}

// An empty path gives a bundle without resources, with both dictionaries left as empty objects.
Bundle::Bundle(std::filesystem::path folder) : path_(std::move(folder)) {
    if (path_.empty()) return;
    const auto infoPath = path_ / InfoFileName;
    if (std::filesystem::exists(infoPath)) {
        auto info = PropertyList::ReadFile(infoPath);
        if (info && info->is_object()) {
            info_ = std::move(*info);
        } else {
            Console::WriteLine("bundle: unreadable " + std::string(InfoFileName));
        }
    }
    const auto deploymentPath = path_ / DeploymentFileName;
    if (std::filesystem::exists(deploymentPath)) {
        try {
            auto deployment = Dictionary::parse(File::ReadAll(deploymentPath));
            // Thrown to share the handler below, so a wrong shape is logged like a syntax error
            // and deployment_ stays an empty object.
            if (!deployment.is_object()) throw std::runtime_error("not an object");
            deployment_ = std::move(deployment);
        } catch (const std::exception& error) {
            Console::WriteLine("bundle: unreadable " + std::string(DeploymentFileName) + " (" + error.what() +
                               "), built-in values apply");
        }
    }
}

std::optional<std::filesystem::path> Bundle::PathForResource(const std::string& name,
                                                             const std::string& type) const {
    // "." would name the bundle folder itself, which exists, so it is refused separately.
    if (path_.empty() || name.empty() || name == "." || !IsSafeComponent(name) || !IsSafeComponent(type))
        return std::nullopt;
    // "Localizable" with type "json" becomes "Localizable.json".
    auto path = path_ / (type.empty() ? name : name + "." + type);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    return path;
}

std::optional<std::string> Bundle::ObjectForInfoDictionaryKey(const std::string& key) const {
    auto it = info_.find(key);
    if (it == info_.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    // Other kinds, such as fractions, arrays and nested dictionaries, read as if the key were
    // missing.
    return std::nullopt;
}

std::optional<std::string> Bundle::DeploymentValue(const std::string& table, const std::string& key) const {
    auto tableIt = deployment_.find(table);
    if (tableIt == deployment_.end() || !tableIt->is_object()) return std::nullopt;
    auto it = tableIt->find(key);
    // Numbers and booleans are not converted here, unlike in the information dictionary.
    if (it == tableIt->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace platform
