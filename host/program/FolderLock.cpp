#include "host/program/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/core/OwnFolder.h"
#include "platform/core/TerminalText.h"

namespace host {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    try {
        // A link planted at the name is set aside: the process id is never written through it.
        fd_ = platform::OwnFolder(folder, {}).OpenFile(FileName, O_RDWR);
    } catch (const std::system_error& error) {
        throw std::runtime_error("cannot make the lock file " + (folder / FileName).string() + ": " +
                                 error.code().message());
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // The holder wrote its process id into the file.
        char buffer[32] = {};
        const auto got = ::pread(fd_, buffer, sizeof buffer - 1, 0);
        std::string holder = got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
        holder.erase(holder.find_last_not_of(" \n") + 1);
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK)
            throw std::runtime_error(
                "the data folder " + folder.string() + " is in use by another hrclient" +
                (holder.empty() ? std::string()
                                : " (process " + platform::EscapeControlCharacters(holder) + ")") +
                "; one folder serves one running program at a time (--data picks another)");
        throw std::runtime_error("cannot lock the data folder " + folder.string() + ": " +
                                 std::strerror(error));
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) != 0 ||
        ::pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds without the note; only the message to a second program is poorer.
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace host
