/*
 * Points XDG_RUNTIME_DIR at a new, uniquely named folder under the temporary one, unless the
 * variable already holds a non-empty value.
 */
#include "platform/web/RuntimeFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/core/TemporaryFolder.h"

namespace platform {
namespace {

struct OwnRuntimeFolder {
    std::filesystem::path path;
    ~OwnRuntimeFolder() {
        std::error_code ignored;
        // The error_code form reports a failed removal instead of throwing out of the destructor.
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

void RuntimeFolder::Ensure() {
    static std::unique_ptr<OwnRuntimeFolder> own;
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    if (own || (given != nullptr && *given != '\0')) return;
    // mkdtemp replaces the X's in this buffer, so afterwards it holds the real name.
    std::string folder = (TemporaryFolder::Path() / "hrclient-runtime-XXXXXX").string();
    // mkdtemp makes it 0700.
    if (mkdtemp(folder.data()) == nullptr)
        throw std::runtime_error("cannot make a runtime folder for the web view in " +
                                 std::filesystem::path(folder).parent_path().string());
    own = std::make_unique<OwnRuntimeFolder>(OwnRuntimeFolder{folder});
    // The 1 overwrites a variable that is set but empty.
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

}  // namespace platform
