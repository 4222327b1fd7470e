#include "tests/support/WebProcesses.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {
namespace {

namespace fs = std::filesystem;

struct HomeFolder {
    fs::path path;
    HomeFolder() {
        std::string pattern = (fs::temp_directory_path() / "hr-home-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        path = pattern;
        setenv("HOME", path.c_str(), 1);
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOWNLOAD_DIR"})
            unsetenv(variable);
    }
    ~HomeFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

// Parent and command name of every process.
std::map<pid_t, std::pair<pid_t, std::string>> ProcessTable() {
    std::map<pid_t, std::pair<pid_t, std::string>> table;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...: the name may hold spaces and parentheses.
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 > line.size()) continue;
        const auto command = line.substr(open + 1, close - open - 1);
        const auto rest = line.substr(close + 4);
        table[static_cast<pid_t>(std::stol(name))] = {static_cast<pid_t>(std::stol(rest)), command};
    }
    return table;
}

}  // namespace

const std::filesystem::path& PrivateHome() {
    static HomeFolder home;
    return home.path;
}

int KillWebProcesses() {
    const auto table = ProcessTable();
    std::set<pid_t> ours{getpid()};
    // Descendants, whatever sandbox stands between.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, info] : table)
            if (ours.count(info.first) != 0 && ours.insert(pid).second) grew = true;
    }
    int killed = 0;
    for (const auto& [pid, info] : table)
        if (pid != getpid() && ours.count(pid) != 0 && info.second.rfind("WebKitWebProces", 0) == 0 &&
            kill(pid, SIGKILL) == 0)
            ++killed;
    return killed;
}

}  // namespace testsupport
