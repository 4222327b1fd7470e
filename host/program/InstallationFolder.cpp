#include "host/program/InstallationFolder.h"

#include <stdexcept>
#include <system_error>
#include <vector>

#include "app/SharedTexts.h"
#include "host/program/FolderLock.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/core/OwnFolder.h"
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

namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

const std::vector<std::string>& StoreNames() {
    static const std::vector<std::string> names = {
        platform::UserDefaults::FileName, platform::Keychain::FileName, platform::Environment::DocumentsName,
        InstallationFolder::RequestLogName, InstallationFolder::DemoStateName};
    return names;
}

// A name the client gives a file of a documents folder: a picture, the temporary of its write,
// a copy set aside.
bool IsDocumentName(const std::string& name) {
    return name.ends_with(hr::PictureFileExtension) || name.ends_with(platform::OwnFolder::AsideSuffix) ||
           name.find(std::string(hr::PictureFileExtension) + platform::File::TemporarySuffix) !=
               std::string::npos;
}

// What the client keeps in a documents folder (the folder itself when `cache` is false, the
// picture cache in it when true): the first entry it did not make, relative to `folder`.
std::optional<std::string> ForeignDocument(const fs::path& folder, bool cache) {
    std::error_code listing;
    for (const auto& entry : fs::directory_iterator(folder, listing)) {
        const auto name = entry.path().filename().string();
        if (IsFolder(entry.path())) {
            if (cache || name != hr::CacheFolder) return name;
            if (auto inner = ForeignDocument(entry.path(), true)) return name + "/" + *inner;
        } else if (!IsDocumentName(name)) {
            return name;
        }
    }
    if (listing) throw std::runtime_error("cannot list " + folder.string() + ": " + listing.message());
    return std::nullopt;
}

// Removes what the client keeps in a documents folder, and the folder when nothing else is left.
void ClearDocuments(const fs::path& folder, bool cache) {
    std::error_code listing;
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder, listing)) entries.push_back(entry.path());
    if (listing) throw std::runtime_error("cannot list " + folder.string() + ": " + listing.message());
    for (const auto& entry : entries) {
        const auto name = entry.filename().string();
        std::error_code error;
        if (IsFolder(entry)) {
            if (!cache && name == hr::CacheFolder) ClearDocuments(entry, true);
        } else if (IsDocumentName(name)) {
            fs::remove(entry, error);
        }
        if (error) throw std::runtime_error("cannot remove " + entry.string() + ": " + error.message());
    }
    std::error_code ignored;
    if (fs::is_empty(folder, ignored)) fs::remove(folder, ignored);
}

}  // namespace

std::optional<std::string> InstallationFolder::Foreign(const std::filesystem::path& folder) {
    std::error_code listing;
    for (const auto& entry : fs::directory_iterator(folder, listing)) {
        const auto name = entry.path().filename().string();
        if (name == FolderLock::FileName || name == DemoSubfolder) continue;
        if (name == platform::Environment::DocumentsName && IsFolder(entry.path())) {
            if (auto inner = ForeignDocument(entry.path(), false)) return name + "/" + *inner;
            continue;
        }
        bool own = false;
        for (const auto& store : StoreNames())
            own = own ||
                  (name == store &&
                   (store == platform::Environment::DocumentsName || !IsFolder(entry.path()))) ||
                  (name == store + platform::CorruptFile::Suffix && !IsFolder(entry.path())) ||
                  name.starts_with(store + platform::File::TemporarySuffix);
        if (!own) return name;
    }
    if (listing) throw std::runtime_error("cannot list " + folder.string() + ": " + listing.message());
    return std::nullopt;
}

void InstallationFolder::Clear(const std::filesystem::path& folder) {
    const auto& names = StoreNames();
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
        // A folder the client did not make is never emptied: the documents keep what is not the
        // client's, and a folder under a store's name stays (a link goes, not what it names).
        if (IsFolder(entry)) {
            if (entry.filename() == platform::Environment::DocumentsName) ClearDocuments(entry, false);
            continue;
        }
        std::filesystem::remove(entry, error);
        if (error) throw std::runtime_error("cannot remove " + entry.string() + ": " + error.message());
    }
}

}  // namespace host
