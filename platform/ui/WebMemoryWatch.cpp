/*
 * Ends this program's web page processes that hold more resident memory than a limit. Start adds a
 * GLib timer that runs Check, which finds those processes again through /proc when asked to or
 * when its list has aged, then measures each one. The limit, the list and the rescan flag sit in
 * one shared state without a lock, so callers belong on the thread that runs the timer. SetLimit
 * and ProcessesMayHaveChanged just write to that state and take effect at the next check.
 */
#include "platform/ui/WebMemoryWatch.h"

#include <glib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/ui/WebProcessEnd.h"

namespace platform {

namespace {

// The engine's page processes (their command name, as the kernel cuts it to 15 characters).
constexpr const char* WebProcessName = "WebKitWebProces";
// How often the list of processes is read again, besides when a page starts to load.
constexpr auto RescanEvery = std::chrono::seconds(2);

struct MemoryWatchState {
    bool started = false;
    std::size_t limit = WebMemoryWatch::DefaultLimitBytes;
    bool rescan = true;
    std::chrono::steady_clock::time_point scanned;
    std::vector<pid_t> webProcesses;
};

MemoryWatchState& State() {
    static MemoryWatchState state;
    return state;
}

// Parent and command name of every process.
std::map<pid_t, std::pair<pid_t, std::string>> Processes() {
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
        // From "7 (a) b) S 42", the last parenthesis gives the name "a) b"; close + 4 then steps
        // over the parenthesis, a space, the one-letter state and a space, and lands on the
        // parent's pid, 42.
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

// The web processes among this process's descendants (a sandbox may stand between).
std::vector<pid_t> WebProcesses() {
    const auto table = Processes();
    std::set<pid_t> ours{getpid()};
    // Repeated until a pass adds nothing, as a child can have a lower pid than its parent and come
    // first in the table. If this process is 80, 90 is its child and 50 is a child of 90, the
    // first pass adds 90 and the second adds 50.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, info] : table)
            if (ours.count(info.first) != 0 && ours.insert(pid).second) grew = true;
    }
    std::vector<pid_t> found;
    for (const auto& [pid, info] : table)
        if (pid != getpid() && ours.count(pid) != 0 && info.second.rfind(WebProcessName, 0) == 0)
            found.push_back(pid);
    return found;
}

// The process's resident memory in bytes; none once it is gone.
std::optional<std::size_t> ResidentBytes(pid_t pid) {
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/statm").c_str(), "r");
    if (file == nullptr) return std::nullopt;
    unsigned long size = 0;
    unsigned long resident = 0;
    const bool read = std::fscanf(file, "%lu %lu", &size, &resident) == 2;
    std::fclose(file);
    if (!read) return std::nullopt;
    // The file counts in pages: 1000 resident pages of 4096 bytes are 4,096,000 bytes.
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

gboolean Check(gpointer) {
    auto& state = State();
    const auto now = std::chrono::steady_clock::now();
    if (state.rescan || now - state.scanned >= RescanEvery) {
        state.webProcesses = WebProcesses();
        state.rescan = false;
        state.scanned = now;
    }
    for (const pid_t pid : state.webProcesses) {
        const auto bytes = ResidentBytes(pid);
        // A process that has gone since the last scan has no reading and is passed over; one
        // exactly at the limit is left running.
        if (!bytes || *bytes <= state.limit) continue;
        Console::WriteLine("The page's process went over its memory limit (" + std::to_string(*bytes >> 20) +
                           " MB) and was ended");
        WebProcessEnd::Note(nullptr, "The page's process ran out of memory");
        kill(pid, SIGKILL);
        // The list still names the process just ended, so the next check builds it anew instead of
        // measuring that pid again.
        state.rescan = true;
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

void WebMemoryWatch::Start() {
    auto& state = State();
    // Nothing removes the timer, so a second call must not add another beside it.
    if (state.started) return;
    state.started = true;
    g_timeout_add(CheckIntervalMilliseconds, Check, nullptr);
}

std::size_t WebMemoryWatch::Limit() {
    return State().limit;
}

void WebMemoryWatch::SetLimit(std::size_t bytes) {
    State().limit = bytes;
}

void WebMemoryWatch::ProcessesMayHaveChanged() {
    State().rescan = true;
}

}  // namespace platform
