#include "platform/web/WebPageProcesses.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace platform {

namespace {

// The engine's page processes, by their command name as the kernel cuts it (15 characters).
constexpr const char* PageProcessName = "WebKitWebProces";
// The helpers, likewise cut: the name the engine gives each, and the kind named in lines.
constexpr std::pair<const char*, const char*> HelperProcessNames[] = {{"WebKitNetworkPr", "network"},
                                                                      {"WebKitGPUProces", "GPU"}};

using ProcessNames = std::map<pid_t, std::string>;

// A process's command name; empty once it is gone.
std::string CommandName(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// The children of each thread of a process (a child belongs to the thread that started it).
// False when the kernel offers no such list.
bool AddChildren(pid_t pid, std::vector<pid_t>& children) {
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    bool offered = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream list(task.path() / "children");
        if (!list) continue;
        offered = true;
        for (long child = 0; list >> child;) children.push_back(static_cast<pid_t>(child));
    }
    return offered;
}

// This process's descendants by name, walked down from it: a few files, where reading the
// whole process table costs every process of the machine at each page start.
std::optional<ProcessNames> WalkedDescendants() {
    ProcessNames found;
    std::vector<pid_t> next;
    if (!AddChildren(getpid(), next)) return std::nullopt;
    while (!next.empty()) {
        const pid_t pid = next.back();
        next.pop_back();
        if (found.count(pid) != 0) continue;
        auto name = CommandName(pid);
        if (name.empty()) continue;
        found[pid] = std::move(name);
        AddChildren(pid, next);
    }
    return found;
}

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

// This process's descendants by name (not itself).
ProcessNames Descendants() {
    if (auto walked = WalkedDescendants()) return std::move(*walked);
    const auto table = ProcessTable();
    std::set<pid_t> ours{getpid()};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, info] : table)
            if (ours.count(info.first) != 0 && ours.insert(pid).second) grew = true;
    }
    ProcessNames found;
    for (const auto& [pid, info] : table)
        if (pid != getpid() && ours.count(pid) != 0) found[pid] = info.second;
    return found;
}

}  // namespace

EngineProcesses ListEngineProcesses() {
    EngineProcesses found;
    for (const auto& [pid, processName] : Descendants()) {
        if (processName.rfind(PageProcessName, 0) == 0) found.Pages.push_back(pid);
        for (const auto& [name, kind] : HelperProcessNames)
            if (processName.rfind(name, 0) == 0) found.Helpers.push_back({pid, kind});
    }
    return found;
}

std::vector<pid_t> WebPageProcesses() {
    return ListEngineProcesses().Pages;
}

}  // namespace platform
