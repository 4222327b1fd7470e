/*
 * Passes the path and reason to OwnFolder, which sets the file aside.
 */
#include "platform/store/CorruptFile.h"

#include "platform/core/OwnFolder.h"

namespace platform {

void CorruptFile::KeepAside(const std::filesystem::path& path, const std::string& reason) {
    OwnFolder::SetAside(path, reason);
}

}  // namespace platform
