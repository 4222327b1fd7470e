#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Where the program makes its temporary folders (the web engine's runtime folder, the private
// display's): $TMPDIR when it names a folder the program may write in, else /tmp, as the C
// library does. An unusable TMPDIR is said once on the console, never ends the program.
class TemporaryFolder {
  public:
    static std::filesystem::path Path();
    // Reads the value of TMPDIR as given (null: not set); Path() uses the process's own.
    static std::filesystem::path Path(const char* tmpdir);
    // An absolute path naming a folder (a link to one counts) that the program may write in.
    static bool IsUsable(std::string_view path);
};

}  // namespace platform
