#pragma once

#include <filesystem>

namespace host {

// One running program per data folder: two on one folder would overwrite each other's
// settings. Holds an exclusive lock on a file of the folder for as long as it lives; the
// system releases it when the process ends, however it ends.
class FolderLock {
  public:
    static constexpr const char* FileName = "hrclient.lock";

    // Throws std::runtime_error with the reason (another program holds the folder, or the
    // lock file cannot be made).
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace host
