#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A folder of the client's own below its data folder, held open by its descriptor. Every file
// the client writes, truncates, renames or deletes in the data folder is reached through one:
// each step below the data folder is opened without following a link, so a link planted where
// the client's file or folder belongs never leads a write or a delete elsewhere. Such a link
// (or anything else where a folder or a regular file belongs) is set aside, ".corrupt" added
// to its name, with a console line, as an unreadable store file is. The data folder itself is
// the person's to name: a link there is followed.
class OwnFolder {
  public:
    static constexpr const char* AsideSuffix = ".corrupt";

    // The folder `relative` (plain names, no "..") below `root`, made with what is missing
    // above it. Throws std::system_error when it cannot be reached or made.
    OwnFolder(const std::filesystem::path& root, const std::filesystem::path& relative);
    ~OwnFolder();
    OwnFolder(OwnFolder&& other) noexcept;
    OwnFolder& operator=(OwnFolder&&) = delete;
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Writes the file whole and atomically (see File::WriteAtomic); a link at the name is
    // replaced, not followed.
    void WriteAtomic(const std::string& name, std::span<const std::uint8_t> bytes,
                     std::optional<std::filesystem::perms> mode = std::nullopt) const;
    // Opens the regular file `name` (made with owner-only access when missing) with `flags`
    // (O_RDWR, O_WRONLY | O_APPEND ...); the caller closes the descriptor returned.
    int OpenFile(const std::string& name, int flags) const;
    // The names of the entries that are no folder (files, links ...), in listing order.
    std::vector<std::string> FileNames() const;
    // Removes a file or a link (never what it names); throws for a folder or nothing there.
    // Every name is a plain file name: one that would reach another folder throws.
    void Delete(const std::string& name) const;

    // Moves the entry at `path` aside (".corrupt" added, replacing an earlier copy that is no
    // folder) and says so on the console: "unreadable NAME (REASON) kept as NAME.corrupt".
    // A regular file's copy is its owner's alone. False when it could not be moved.
    static bool SetAside(const std::filesystem::path& path, const std::string& reason);

  private:
    static bool SetAsideAt(int folderFd, const std::string& name, const std::string& reason);

    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace platform
