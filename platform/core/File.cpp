/*
 * Reads and writes whole files through POSIX descriptors. Both WriteAtomic forms end in
 * WriteAtomicAt, which works relative to an open folder descriptor in a fixed order: create a
 * temporary, set its mode, write, flush, close, rename, then flush the folder. The readers all go
 * through ReadRegular, which checks the opened file and enforces the size bound while reading.
 * Descriptor closes what these paths open, also when an error is thrown, and ThrowErrno turns an
 * errno value into std::system_error.
 */
#include "platform/core/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/core/Guid.h"

namespace platform {
namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Gives up ownership, so the caller can close the descriptor itself and look at the result
    // without the destructor closing it a second time.
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// write may take only part of the data, so the loop advances by what was accepted; a call
// interrupted by a signal before writing anything is repeated.
void WriteFully(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, "cannot write", path);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

}  // namespace

void File::WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       std::optional<std::filesystem::perms> mode) {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) ThrowErrno(errno, "cannot open the folder", folder);
    WriteAtomicAt(dir.Get(), folder, path.filename().string(), bytes, mode);
}

void File::WriteAtomicAt(int folderFd, const std::filesystem::path& folder, const std::string& name,
                         std::span<const std::uint8_t> bytes, std::optional<std::filesystem::perms> mode) {
    const auto path = folder / name;
    // A random name, so that concurrent writers of one file never share a temporary.
    const std::string temporaryName = name + TemporarySuffix + Guid::NewGuid().ToString();
    const auto temporary = folder / temporaryName;
    const mode_t createMode = mode ? static_cast<mode_t>(*mode) : 0666;
    // O_EXCL makes this fail if the name is taken, so an existing file or link is never opened and
    // overwritten.
    Descriptor fd(::openat(folderFd, temporaryName.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode));
    if (fd.Get() < 0) ThrowErrno(errno, "cannot create", temporary);
    // From here a temporary exists, so any failure removes it and rethrows. The rename is the last
    // step that can throw, so the target still has its old content then.
    try {
        // The umask may have taken bits away from the requested mode.
        if (mode && ::fchmod(fd.Get(), static_cast<mode_t>(*mode)) != 0)
            ThrowErrno(errno, "cannot set mode of", temporary);
        WriteFully(fd.Get(), bytes.data(), bytes.size(), temporary);
        // The content must be on disk before the rename; otherwise a crash could leave the
        // target's name on a file with missing data.
        if (::fsync(fd.Get()) != 0) ThrowErrno(errno, "cannot flush", temporary);
        if (::close(fd.Release()) != 0) ThrowErrno(errno, "cannot close", temporary);
        // Replaces a link standing at the name, never what it names.
        if (::renameat(folderFd, temporaryName.c_str(), folderFd, name.c_str()) != 0)
            ThrowErrno(errno, "cannot replace", path);
    } catch (...) {
        ::unlinkat(folderFd, temporaryName.c_str(), 0);
        throw;
    }
    // Make the rename itself durable; the new content is in place whether or not this works.
    ::fsync(folderFd);
}

void File::WriteAtomic(const std::filesystem::path& path, std::string_view text,
                       std::optional<std::filesystem::perms> mode) {
    WriteAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), mode);
}

namespace {

// The flags are added to the open flags. O_NOFOLLOW makes open fail with ELOOP when the last part
// of the path is a link, while links among the folders above are still followed.
std::vector<std::uint8_t> ReadRegular(const std::filesystem::path& path, std::size_t maxBytes, int flags) {
    // Opening a pipe for reading waits for a writer; without blocking it opens at once.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags));
    if (fd.Get() < 0) {
        if (errno == ELOOP && (flags & O_NOFOLLOW) != 0)
            throw std::system_error(ELOOP, std::generic_category(), "a link: " + path.string());
        ThrowErrno(errno, "cannot open", path);
    }
    struct stat info {};
    // Checks the descriptor rather than the path, so the file tested is the one read even if the
    // path is replaced meanwhile.
    if (::fstat(fd.Get(), &info) != 0) ThrowErrno(errno, "cannot read", path);
    if (!S_ISREG(info.st_mode))
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "not a regular file: " + path.string());
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    // The bound is tested before each chunk is added: with maxBytes 100000 a first chunk of 65536
    // is kept, and a second of 40000 would make 105536 and throws. A file of exactly maxBytes
    // passes.
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, "cannot read", path);
        }
        if (got == 0) break;
        // A file may grow while it is read, and some report no size at all (/proc).
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes)
            throw std::system_error(std::make_error_code(std::errc::file_too_large),
                                    "larger than " + std::to_string(maxBytes) + " bytes: " + path.string());
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> File::ReadAllBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    return ReadRegular(path, maxBytes, 0);
}

std::string File::ReadOwn(const std::filesystem::path& path, std::size_t maxBytes) {
    const auto bytes = ReadRegular(path, maxBytes, O_NOFOLLOW);
    return std::string(bytes.begin(), bytes.end());
}

std::string File::ReadAll(const std::filesystem::path& path, std::size_t maxBytes) {
    const auto bytes = ReadAllBytes(path, maxBytes);
    return std::string(bytes.begin(), bytes.end());
}

bool File::Exists(const std::filesystem::path& path) {
    std::error_code error;
    // The link itself is examined, so a dangling link counts as existing. On an error the status
    // is none, which gives false.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::string File::NotThere(const std::filesystem::path& path) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    if (error) absolute = path;
    // Normalizing works on the text alone: "../x.txt" seen from /a/b gives the folder /a.
    const std::filesystem::path folder = absolute.lexically_normal().parent_path();
    return NotThere(std::span(&folder, 1));
}

std::string File::NotThere(std::span<const std::filesystem::path> folders) {
    // Folders A, B and C give "A, B and C"; two give "A and B".
    std::string list;
    for (std::size_t i = 0; i < folders.size(); ++i)
        list += (i == 0 ? "" : i + 1 == folders.size() ? " and " : ", ") + folders[i].string();
    return "it is not there (looked for in " + list + ")";
}

bool File::IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

void File::CreateFolders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::system_error(error, "cannot make the folder " + folder.string());
}

std::vector<std::filesystem::path> File::ListFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) entries.push_back(entry.path());
    return entries;
}

void File::Delete(const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder passes this test and is itself
    // removed.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error)))
        ThrowErrno(EISDIR, "cannot delete the folder", path);
    if (::unlink(path.c_str()) != 0) ThrowErrno(errno, "cannot delete", path);
}

}  // namespace platform
