#include "host/program/InstallationFolder.h"

#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/core/DataFolder.h"
#include "platform/core/File.h"
#include "platform/store/CorruptFile.h"
#include "platform/store/Keychain.h"
#include "platform/store/UserDefaults.h"

namespace host {

std::filesystem::path InstallationFolder::Resolve(const std::optional<std::string>& dataOption, bool demo) {
    if (dataOption) return std::filesystem::absolute(*dataOption);
    auto folder = platform::DataFolder::Resolve(std::nullopt);
    if (demo) folder /= DemoSubfolder;
    return std::filesystem::absolute(folder);
}

void InstallationFolder::Create(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder))
        throw std::runtime_error("cannot make the data folder " + folder.string() + ": " +
                                 (error ? error.message() : "a file of that name is in the way"));
}

void InstallationFolder::Clear(const std::filesystem::path& folder) {
    const std::string names[] = {platform::UserDefaults::FileName, platform::Keychain::FileName, "Documents",
                                 RequestLogName, DemoStateName};
    // Each with the copy kept aside when it was unreadable (a keychain's may hold the password)
    // and the temporaries an interrupted write leaves.
    std::vector<std::filesystem::path> entries;
    for (const auto& name : names) {
        entries.push_back(folder / name);
        entries.push_back(folder / (name + platform::CorruptFile::Suffix));
    }
    std::error_code listing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, listing)) {
        const auto name = entry.path().filename().string();
        for (const auto& store : names)
            if (name.starts_with(store + platform::File::TemporarySuffix)) entries.push_back(entry.path());
    }
    if (listing) throw std::runtime_error("cannot list " + folder.string() + ": " + listing.message());
    for (const auto& entry : entries) {
        std::error_code error;
        std::filesystem::remove_all(entry, error);
        if (error) throw std::runtime_error("cannot remove " + entry.string() + ": " + error.message());
    }
}

}  // namespace host
