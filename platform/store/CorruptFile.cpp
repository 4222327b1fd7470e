#include "platform/store/CorruptFile.h"

#include "platform/core/Console.h"

namespace platform {

void CorruptFile::KeepAside(const std::filesystem::path& path, const std::string& reason) {
    auto aside = path;
    aside += Suffix;
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    Console::WriteLine("unreadable " + path.filename().string() + " (" + reason + ") kept as " +
                       aside.filename().string() + (error ? " failed: " + error.message() : ""));
}

}  // namespace platform
