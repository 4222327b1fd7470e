/*
 * Reaches files through an open folder descriptor and the *at calls, so a path is not walked again
 * for each operation. The constructor goes from the root one step at a time, keeping only the
 * newest descriptor; the methods then work on plain names relative to it. What stands wrongly at a
 * name is moved away by SetAsideAt and made anew. Failures are thrown as std::system_error with
 * the errno value, except in setting aside, which reports to the console and returns false.
 */
#include "platform/core/OwnFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/core/Console.h"
#include "platform/core/File.h"

namespace platform {
namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

// O_NOFOLLOW covers only the last part of a path, which is why each call gets a single name.
int OpenStep(int at, const std::string& name) {
    return ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// What stands at the name, for the console line.
std::string Kind(int folderFd, const std::string& name, const char* otherwise) {
    struct stat info {};
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
        return "a link";
    return otherwise;
}

// A file's own name in the folder: nothing that would reach another folder.
const std::string& PlainName(const std::string& name, const std::filesystem::path& folder) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        throw std::system_error(EINVAL, std::generic_category(),
                                "not a plain file name in " + folder.string() + ": " + name);
    return name;
}

// Asks about the open descriptor, not the name, so the answer holds for what was really opened.
bool IsRegular(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

OwnFolder::OwnFolder(const std::filesystem::path& root, const std::filesystem::path& relative) : path_(root) {
    if (root.empty()) throw std::system_error(ENOENT, std::generic_category(), "no data folder");
    // No O_NOFOLLOW here, unlike in OpenStep: the root may be a link.
    fd_ = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) ThrowErrno(errno, "cannot open the folder", root);
    try {
        for (const auto& step : relative) {
            const std::string name = step.string();
            if (name.empty() || name == ".") continue;
            // An absolute relative path is refused as well, since its first step is "/".
            if (name == ".." || step.has_root_path())
                throw std::system_error(EINVAL, std::generic_category(), "not a plain folder name: " + name);
            path_ /= name;
            int next = OpenStep(fd_, name);
            if (next < 0 && errno == ENOENT) {
                // EEXIST means another process made the entry in between; the open that follows
                // decides whether it is a usable folder.
                if (::mkdirat(fd_, name.c_str(), 0777) != 0 && errno != EEXIST)
                    ThrowErrno(errno, "cannot make the folder", path_);
                next = OpenStep(fd_, name);
            }
            // A link or a file stands where the folder belongs. If it cannot be moved away, the
            // mkdirat below finds it still there, fails and throws.
            if (next < 0 && (errno == ELOOP || errno == ENOTDIR)) {
                SetAsideAt(fd_, name, Kind(fd_, name, "not a folder"));
                if (::mkdirat(fd_, name.c_str(), 0777) != 0)
                    ThrowErrno(errno, "cannot make the folder", path_);
                next = OpenStep(fd_, name);
            }
            if (next < 0) ThrowErrno(errno, "cannot open the folder", path_);
            ::close(fd_);
            // From here the step just opened is the base for the next one, and fd_ is the only
            // descriptor to close.
            fd_ = next;
        }
    } catch (...) {
        ::close(fd_);
        // A constructor that throws gets no destructor call, so the descriptor has to be closed
        // here.
        throw;
    }
}

OwnFolder::~OwnFolder() {
    if (fd_ >= 0) ::close(fd_);
}

OwnFolder::OwnFolder(OwnFolder&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) {
    // Leaves the source without a descriptor, so that its destructor does not close the one taken
    // over.
    other.fd_ = -1;
}

void OwnFolder::WriteAtomic(const std::string& name, std::span<const std::uint8_t> bytes,
                            std::optional<std::filesystem::perms> mode) const {
    File::WriteAtomicAt(fd_, path_, PlainName(name, path_), bytes, mode);
}

// Opens first and judges afterwards: a link fails with ELOOP, a folder with EISDIR, a pipe opened
// for writing without a reader with ENXIO, and anything else not regular is caught by IsRegular.
// O_NONBLOCK is taken off again at the end, so the caller gets a blocking descriptor even if its
// flags asked otherwise.
int OwnFolder::OpenFile(const std::string& name, int flags) const {
    // Without blocking: opening a pipe waits for its other end.
    const int all = flags | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(fd_, PlainName(name, path_).c_str(), all, 0600);
    if ((fd < 0 && (errno == ELOOP || errno == ENXIO || errno == EISDIR)) || (fd >= 0 && !IsRegular(fd))) {
        if (fd >= 0) ::close(fd);
        SetAsideAt(fd_, name, Kind(fd_, name, "not a regular file"));
        // O_EXCL accepts only a file made by this call; if something has taken the name again, or
        // the move failed, the open fails and throws.
        fd = ::openat(fd_, name.c_str(), all | O_EXCL, 0600);
    }
    if (fd < 0) ThrowErrno(errno, "cannot open", path_ / name);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::vector<std::string> OwnFolder::FileNames() const {
    // closedir closes the descriptor it was given, so a duplicate is handed over and fd_ stays
    // open. The two share one read position, hence the rewind: a second listing would otherwise
    // start where the first ended.
    const int listing = ::dup(fd_);
    if (listing < 0) ThrowErrno(errno, "cannot list", path_);
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(listing);
        ThrowErrno(error, "cannot list", path_);
    }
    ::rewinddir(dir);
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        // The entry itself is examined, so a link to a folder counts as a link and is listed.
        const bool folder =
            ::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        if (!folder) names.push_back(name);
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) ThrowErrno(error, "cannot list", path_);
    return names;
}

void OwnFolder::Delete(const std::string& name) const {
    // With flags 0 unlinkat refuses a folder.
    if (::unlinkat(fd_, PlainName(name, path_).c_str(), 0) != 0)
        ThrowErrno(errno, "cannot delete", path_ / name);
}

bool OwnFolder::SetAside(const std::filesystem::path& path, const std::string& reason) {
    // A bare file name has no parent path and is taken from the working directory.
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const std::string name = path.filename().string();
        Console::WriteLine("unreadable " + name + " (" + reason + ") kept as " + name + AsideSuffix +
                           " failed: " + std::generic_category().message(errno));
        return false;
    }
    const bool moved = SetAsideAt(fd, path.filename().string(), reason);
    ::close(fd);
    return moved;
}

bool OwnFolder::SetAsideAt(int folderFd, const std::string& name, const std::string& reason) {
    const std::string aside = name + AsideSuffix;
    // Both names are in the same folder, so this is a plain rename: "a.json" becomes
    // "a.json.corrupt" and takes the place of an earlier one.
    const bool moved = ::renameat(folderFd, name.c_str(), folderFd, aside.c_str()) == 0;
    // Kept for the console line, as the calls below may overwrite errno.
    const int error = errno;
    // Only a file's own mode: a link that stood there is not followed to what it names.
    struct stat info {};
    if (moved && ::fstatat(folderFd, aside.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
        ::fchmodat(folderFd, aside.c_str(), S_IRUSR | S_IWUSR, 0);
    Console::WriteLine("unreadable " + name + " (" + reason + ") kept as " + aside +
                       (moved ? "" : " failed: " + std::generic_category().message(error)));
    return moved;
}

}  // namespace platform
