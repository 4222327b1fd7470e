/*
 * Keeps string settings in a map and stores them as one JSON object on disk. The constructor loads
 * the file once; getters and setters then touch only the map under mutex_, and changes reach the
 * disk only through Synchronize. Without a data folder path_ stays empty, so nothing is loaded or
 * saved and the store works in memory alone.
 */
#include "platform/store/UserDefaults.h"

#include <nlohmann/json.hpp>

#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/store/CorruptFile.h"

namespace platform {

UserDefaults& UserDefaults::StandardUserDefaults() {
    return Environment::Current().Service<UserDefaults>();
}

UserDefaults::UserDefaults(Environment& environment) {
    if (!environment.DataFolder().empty()) path_ = environment.DataFolder() / FileName;
    Load();
}

void UserDefaults::Load() {
    if (path_.empty() || !File::Exists(path_)) return;
    try {
        const auto json = nlohmann::json::parse(File::ReadOwn(path_, CorruptFile::MaxStoreFileBytes));
        if (!json.is_object()) throw std::runtime_error("not an object");
        // Filled apart from values_, so a value that is not a string throws before the store has
        // taken over anything.
        std::map<std::string, std::string> values;
        for (const auto& [key, value] : json.items()) values[key] = value.get<std::string>();
        values_ = std::move(values);
    } catch (const std::exception& error) {
        CorruptFile::KeepAside(path_, error.what());
    }
}

std::optional<std::string> UserDefaults::StringForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void UserDefaults::SetString(const std::string& value, const std::string& key) {
    std::lock_guard lock(mutex_);
    values_[key] = value;
}

void UserDefaults::RemoveObject(const std::string& key) {
    std::lock_guard lock(mutex_);
    values_.erase(key);
}

bool UserDefaults::Synchronize() {
    if (path_.empty()) return false;
    // Taken before the snapshot and held through the write; otherwise a slower thread could
    // replace a newer file with its older copy.
    std::lock_guard writing(writeMutex_);
    nlohmann::json json = nlohmann::json::object();
    {
        // Held just for the copy, so readers and setters don't wait for the disk.
        std::lock_guard lock(mutex_);
        for (const auto& [key, value] : values_) json[key] = value;
    }
    try {
        // dump throws for a text that is not UTF-8; the store then stays unsaved.
        File::WriteAtomic(path_, json.dump(2));
        return true;
    } catch (const std::exception& error) {
        Console::WriteLine(std::string("settings not saved: ") + error.what());
        return false;
    }
}

}  // namespace platform
