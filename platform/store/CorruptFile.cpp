#include "platform/store/CorruptFile.h"

#include "platform/core/Console.h"

namespace platform {

void CorruptFile::KeepAside(const std::filesystem::path& path, const std::string& reason) {
    auto aside = path;
    aside += Suffix;
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    // Only a file's own mode: a link that stood there is not followed to what it names.
    std::error_code ignored;
    if (!error && std::filesystem::is_regular_file(std::filesystem::symlink_status(aside, ignored)))
        std::filesystem::permissions(
            aside, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ignored);
    Console::WriteLine("unreadable " + path.filename().string() + " (" + reason + ") kept as " +
                       aside.filename().string() + (error ? " failed: " + error.message() : ""));
}

}  // namespace platform
