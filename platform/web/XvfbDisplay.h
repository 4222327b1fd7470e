#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// A private X server (Xvfb) for the web engine when the process has no display: started with
// -displayfd on a display number the server picks itself, no TCP listener, and a cookie file
// of its own so that no other local user's program can connect to it and read the pages.
// The server dies with the thread that started it (PR_SET_PDEATHSIG), so a crashed or killed
// program leaves none behind; the destructor stops it.
class XvfbDisplay {
  public:
    // Throws std::runtime_error with a readable cause when Xvfb is missing or does not start.
    static std::unique_ptr<XvfbDisplay> Start();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N"
    const std::string& Name() const { return name_; }
    // The cookie file, for XAUTHORITY.
    const std::filesystem::path& AuthorityFile() const { return authorityFile_; }

  private:
    XvfbDisplay() = default;

    pid_t pid_ = -1;
    std::string name_;
    std::filesystem::path folder_;
    std::filesystem::path authorityFile_;
};

}  // namespace platform
