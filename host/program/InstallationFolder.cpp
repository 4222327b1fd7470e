#include "host/program/InstallationFolder.h"

#include <stdexcept>
#include <system_error>

#include "platform/core/DataFolder.h"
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
    const std::filesystem::path entries[] = {
        folder / platform::UserDefaults::FileName,
        folder / platform::Keychain::FileName,
        folder / "Documents",
        folder / RequestLogName,
        folder / DemoStateName,
    };
    for (const auto& entry : entries) {
        std::error_code error;
        std::filesystem::remove_all(entry, error);
        if (error) throw std::runtime_error("cannot remove " + entry.string() + ": " + error.message());
    }
}

}  // namespace host
