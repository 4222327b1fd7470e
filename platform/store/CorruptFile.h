#pragma once

#include <filesystem>
#include <string>

namespace platform {

// A store file that could not be read is moved aside (".corrupt" added to its name,
// replacing an earlier one) so the store starts empty without destroying the evidence.
class CorruptFile {
  public:
    static constexpr const char* Suffix = ".corrupt";
    static void KeepAside(const std::filesystem::path& path, const std::string& reason);
};

}  // namespace platform
