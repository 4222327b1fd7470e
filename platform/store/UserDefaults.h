#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class Environment;

// The settings store: text values by key, kept in memory and written to the data folder
// by Synchronize. A later start reads what was last synchronized; changes made after
// that are lost with the process. Safe to use from any thread.
class UserDefaults {
  public:
    static constexpr const char* FileName = "Preferences.json";

    static UserDefaults& StandardUserDefaults();
    explicit UserDefaults(Environment& environment);

    // Nullopt when the key has no value (an empty text is a value).
    std::optional<std::string> StringForKey(const std::string& key) const;
    void SetString(const std::string& value, const std::string& key);
    void RemoveObject(const std::string& key);
    // Writes the whole store atomically; false when it could not be written (or the
    // environment has no data folder).
    bool Synchronize();

  private:
    void Load();

    std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> values_;
    std::mutex writeMutex_;  // keeps file writes in the order of their snapshots
};

}  // namespace platform
