/*
 * Isolates the process's home folder for web engine tests and kills the engine's page processes on
 * request.
 */
#include "tests/support/WebProcesses.h"

#include <signal.h>
#include <stdlib.h>

#include <string>
#include <system_error>

#include "platform/web/WebPageProcesses.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;

struct HomeFolder {
    fs::path path;
    HomeFolder() {
        std::string pattern = (fs::temp_directory_path() / "hr-home-XXXXXX").string();
        // mkdtemp fills in the X's in place. On failure path stays empty, HOME is untouched and
        // the destructor removes nothing.
        if (mkdtemp(pattern.data()) == nullptr) return;
        path = pattern;
        setenv("HOME", path.c_str(), 1);
        // Left set, these would take precedence over the new HOME.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOWNLOAD_DIR"})
            unsetenv(variable);
    }
    ~HomeFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

}  // namespace

const std::filesystem::path& PrivateHome() {
    // Created on the first call; later calls return the same folder.
    static HomeFolder home;
    return home.path;
}

int KillWebProcesses() {
    int killed = 0;
    for (const pid_t pid : platform::WebPageProcesses())
        if (kill(pid, SIGKILL) == 0) ++killed;
    return killed;
}

}  // namespace testsupport
