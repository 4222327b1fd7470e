#include "platform/web/WebPageProcesses.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace platform {

namespace {

// The engine's page processes, by their command name as the kernel cuts it (15 characters).
constexpr const char* PageProcessName = "WebKitWebProces";
// The helpers, likewise cut: the name the engine gives each, and the kind named in lines.
constexpr std::pair<const char*, const char*> HelperProcessNames[] = {{"WebKitNetworkPr", "network"},
                                                                      {"WebKitGPUProces", "GPU"}};

// Parent and command name of every process.
std::map<pid_t, std::pair<pid_t, std::string>> ProcessTable() {
    std::map<pid_t, std::pair<pid_t, std::string>> table;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const auto name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...: the name may hold spaces and parentheses.
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 > line.size()) continue;
        try {
            table[static_cast<pid_t>(std::stol(name))] = {
                static_cast<pid_t>(std::stol(line.substr(close + 4))),
                line.substr(open + 1, close - open - 1)};
        } catch (const std::exception&) {
        }
    }
    return table;
}

// This process's descendants.
std::set<pid_t> Descendants(const std::map<pid_t, std::pair<pid_t, std::string>>& table) {
    std::set<pid_t> ours{getpid()};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, info] : table)
            if (ours.count(info.first) != 0 && ours.insert(pid).second) grew = true;
    }
    return ours;
}

}  // namespace

std::vector<pid_t> WebPageProcesses() {
    const auto table = ProcessTable();
    const auto ours = Descendants(table);
    std::vector<pid_t> found;
    for (const auto& [pid, info] : table)
        if (pid != getpid() && ours.count(pid) != 0 && info.second.rfind(PageProcessName, 0) == 0)
            found.push_back(pid);
    return found;
}

std::vector<WebHelperProcess> WebHelperProcesses() {
    const auto table = ProcessTable();
    const auto ours = Descendants(table);
    std::vector<WebHelperProcess> found;
    for (const auto& [pid, info] : table) {
        if (pid == getpid() || ours.count(pid) == 0) continue;
        for (const auto& [name, kind] : HelperProcessNames)
            if (info.second.rfind(name, 0) == 0) found.push_back({pid, kind});
    }
    return found;
}

}  // namespace platform
