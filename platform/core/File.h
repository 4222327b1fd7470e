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
    // The temporary's name: the target's, this, and a random part.
    static constexpr const char* TemporarySuffix = ".tmp-";
    static void WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                            std::optional<std::filesystem::perms> mode = std::nullopt);
    static void WriteAtomic(const std::filesystem::path& path, std::string_view text,
                            std::optional<std::filesystem::perms> mode = std::nullopt);
    // The same for the file `name` of an open folder (`folder` names it in messages).
    static void WriteAtomicAt(int folderFd, const std::filesystem::path& folder, const std::string& name,
                              std::span<const std::uint8_t> bytes,
                              std::optional<std::filesystem::perms> mode = std::nullopt);

    // The whole of a regular file of at most maxBytes. Anything else throws std::system_error,
    // at once and without reading on: a folder, a pipe (which would hold the reader until a
    // writer came), a device (a link to /dev/zero never ends), a file larger than the bound.
    static constexpr std::size_t DefaultMaxBytes = 64u * 1024u * 1024u;
    static std::string ReadAll(const std::filesystem::path& path, std::size_t maxBytes = DefaultMaxBytes);
    static std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path,
                                                  std::size_t maxBytes = DefaultMaxBytes);
    // The same for a file of the client's own: a link at the path is not followed but refused
    // (std::system_error with ELOOP), as anything else that is no regular file is.
    static std::string ReadOwn(const std::filesystem::path& path, std::size_t maxBytes = DefaultMaxBytes);

    // Something (file or folder) exists at the path; false when it cannot be told.
    static bool Exists(const std::filesystem::path& path);
    // Why a path that does not exist cannot be read, naming the folder it was looked for in
    // (a relative path is taken from the working folder): "it is not there (looked for in F)".
    static std::string NotThere(const std::filesystem::path& path);
    // The same for a name looked for in several folders, in that order: "... (looked for in A
    // and B)".
    static std::string NotThere(std::span<const std::filesystem::path> folders);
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
