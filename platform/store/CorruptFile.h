#pragma once

#include <filesystem>
#include <string>

namespace platform {

// A store file that could not be read is moved aside (".corrupt" added to its name,
// replacing an earlier one) so the store starts empty without destroying the evidence. The
// copy is readable by its owner only: a damaged keychain may still hold a password.
class CorruptFile {
  public:
    static constexpr const char* Suffix = ".corrupt";
    // Settings and keychain hold a few short texts: a file larger than this is no store file.
    static constexpr std::size_t MaxStoreFileBytes = 16u * 1024u * 1024u;
    static void KeepAside(const std::filesystem::path& path, const std::string& reason);
};

}  // namespace platform
