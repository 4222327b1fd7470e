#include "platform/web/WebMemoryWatch.h"

#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/web/WebPageProcess.h"
#include "platform/web/WebPageProcesses.h"

namespace platform {

namespace {

// How often the list of processes is read again, besides when a page starts to load.
constexpr auto RescanEvery = std::chrono::seconds(2);

// A web process held by a pidfd: however long it stays listed, the end it is given reaches
// that process, never another that took its id after it ended.
struct WatchedProcess {
    pid_t pid = 0;
    int handle = -1;
};

struct MemoryWatchState {
    bool started = false;
    std::size_t limit = WebMemoryWatch::DefaultLimitBytes;
    bool rescan = true;
    std::uint64_t checks = 0;
    std::chrono::steady_clock::time_point scanned;
    std::vector<WatchedProcess> webProcesses;
};

MemoryWatchState& State() {
    static MemoryWatchState state;
    return state;
}

// Through the system call: the C library's header declares these without C linkage.
int OpenProcess(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

void EndProcess(int handle) {
    syscall(SYS_pidfd_send_signal, handle, SIGKILL, nullptr, 0);
}

bool Ended(const WatchedProcess& process) {
    pollfd ready{process.handle, POLLIN, 0};
    return poll(&ready, 1, 0) != 0;
}

void Forget(std::vector<WatchedProcess>& processes, const std::function<bool(const WatchedProcess&)>& gone) {
    const auto end = std::remove_if(processes.begin(), processes.end(), [&](const WatchedProcess& process) {
        if (!gone(process)) return false;
        close(process.handle);
        return true;
    });
    processes.erase(end, processes.end());
}

// Holds every web process listed now. A process is taken only once it is seen both before and
// after its pidfd was opened while still running: the id then named it all along.
void Scan(std::vector<WatchedProcess>& watched) {
    const auto listed = WebPageProcesses();
    Forget(watched, [&](const WatchedProcess& process) {
        return Ended(process) || std::find(listed.begin(), listed.end(), process.pid) == listed.end();
    });
    std::vector<WatchedProcess> opened;
    for (const pid_t pid : listed) {
        const bool held = std::any_of(watched.begin(), watched.end(),
                                      [&](const WatchedProcess& process) { return process.pid == pid; });
        if (held) continue;
        const int handle = OpenProcess(pid);
        if (handle >= 0) opened.push_back({pid, handle});
    }
    if (opened.empty()) return;
    const auto again = WebPageProcesses();
    Forget(opened, [&](const WatchedProcess& process) {
        return std::find(again.begin(), again.end(), process.pid) == again.end() || Ended(process);
    });
    watched.insert(watched.end(), opened.begin(), opened.end());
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
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

gboolean Check(gpointer) {
    auto& state = State();
    ++state.checks;
    const auto now = std::chrono::steady_clock::now();
    if (state.rescan || now - state.scanned >= RescanEvery) {
        Scan(state.webProcesses);
        state.rescan = false;
        state.scanned = now;
    }
    for (const auto& process : state.webProcesses) {
        const auto bytes = ResidentBytes(process.pid);
        // Read after its size: a process still running had that id when it was read.
        if (!bytes || *bytes <= state.limit || Ended(process)) continue;
        Console::WriteLine("The page's process went over its memory limit (" + std::to_string(*bytes >> 20) +
                           " MB) and was ended");
        WebPageProcess::Shared().End(nullptr, "The page's process ran out of memory",
                                     [&] { EndProcess(process.handle); });
        state.rescan = true;
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

void WebMemoryWatch::Start() {
    auto& state = State();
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

std::uint64_t WebMemoryWatch::Checks() {
    return State().checks;
}

}  // namespace platform
