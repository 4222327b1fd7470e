#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Whole-file reads and atomic whole-file writes. Failures throw std::system_error.
class File {
  public:
    // Writes a temporary file beside the target, flushes it to disk, then renames it over
    // the target, so a reader (or a crash) sees the old content or the new, never a part.
    // With a mode the file has exactly that mode (e.g. owner read/write only) from the
    // moment it is created; without one it gets the usual mode under the umask.
    static void WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                            std::optional<std::filesystem::perms> mode = std::nullopt);
    static void WriteAtomic(const std::filesystem::path& path, std::string_view text,
                            std::optional<std::filesystem::perms> mode = std::nullopt);

    static std::string ReadAll(const std::filesystem::path& path);
    static std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path);

    // Something (file or folder) exists at the path; false when it cannot be told.
    static bool Exists(const std::filesystem::path& path);
    // Why a path that does not exist cannot be read, naming the folder it was looked for in
    // (a relative path is taken from the working folder): "it is not there (looked for in F)".
    static std::string NotThere(const std::filesystem::path& path);
    // A folder (or a link to one) exists at the path.
    static bool IsFolder(const std::filesystem::path& path);
    // Makes the folder and any folder above it that is missing; a folder already there is
    // fine. Throws std::system_error when one cannot be made (a file in the way ...).
    static void CreateFolders(const std::filesystem::path& folder);
    // The folder's direct entries, files and folders, in the order the file system lists them.
    static std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& folder);
    // Removes a file (a link itself, not what it points to). Throws for a folder, and when
    // nothing is there.
    static void Delete(const std::filesystem::path& path);
};

}  // namespace platform
