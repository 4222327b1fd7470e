/*
 * Checks TMPDIR anew on each call and falls back to a fixed folder when it is unset or unusable.
 */
#include "platform/core/TemporaryFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/core/Console.h"

namespace platform {

namespace {
constexpr const char* SystemFolder = "/tmp";
}

std::filesystem::path TemporaryFolder::Path() {
    return Path(std::getenv("TMPDIR"));
}

std::filesystem::path TemporaryFolder::Path(const char* tmpdir) {
    if (tmpdir == nullptr) return SystemFolder;
    if (IsUsable(tmpdir)) return tmpdir;
    // Shared by all calls, so a second, different bad value is not reported.
    static std::once_flag said;
    std::call_once(said, [tmpdir] {
        Console::WriteLine(std::string("TMPDIR (\"") + tmpdir +
                           "\") names no folder to write in: " + SystemFolder + " is used");
    });
    return SystemFolder;
}

bool TemporaryFolder::IsUsable(std::string_view path) {
    if (path.empty() || path.front() != '/') return false;
    const std::string text(path);
    std::error_code error;
    // The error code makes a failed lookup count as false instead of throwing; creating entries
    // needs both write and search permission.
    return std::filesystem::is_directory(text, error) && ::access(text.c_str(), W_OK | X_OK) == 0;
}

}  // namespace platform
