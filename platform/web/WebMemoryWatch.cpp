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

// How often the list of processes is read again, besides when a page starts to load after its
// process ended.
constexpr auto RescanEvery = std::chrono::seconds(2);

// A web process held by a pidfd: however long it stays listed, the end it is given reaches
// that process, never another that took its id after it ended.
struct WatchedProcess {
    pid_t pid = 0;
    int handle = -1;
    // What the engine runs it for, for a helper ("network").
    const char* kind = "";
};

struct MemoryWatchState {
    bool started = false;
    std::size_t limit = WebMemoryWatch::DefaultLimitBytes;
    std::size_t helperLimit = WebMemoryWatch::DefaultHelperLimitBytes;
    std::size_t totalLimit = WebMemoryWatch::DefaultTotalLimitBytes;
    bool rescan = true;
    std::uint64_t checks = 0;
    std::chrono::steady_clock::time_point scanned;
    std::vector<WatchedProcess> webProcesses;
    std::vector<WatchedProcess> helpers;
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

bool Listed(const std::vector<WatchedProcess>& listed, const WatchedProcess& process) {
    return std::any_of(listed.begin(), listed.end(), [&](const WatchedProcess& entry) {
        return entry.pid == process.pid && std::string(entry.kind) == process.kind;
    });
}

// One reading of the engine's processes, as watch entries.
struct Listing {
    std::vector<WatchedProcess> pages;
    std::vector<WatchedProcess> helpers;
};

Listing ListProcesses() {
    Listing listing;
    const auto found = ListEngineProcesses();
    for (const pid_t pid : found.Pages) listing.pages.push_back({pid, -1, ""});
    for (const auto& helper : found.Helpers) listing.helpers.push_back({helper.Pid, -1, helper.Kind});
    return listing;
}

// Lets go of the watched processes no longer listed, and opens each one newly listed.
std::vector<WatchedProcess> OpenListed(std::vector<WatchedProcess>& watched,
                                       const std::vector<WatchedProcess>& listed) {
    Forget(watched,
           [&](const WatchedProcess& process) { return Ended(process) || !Listed(listed, process); });
    std::vector<WatchedProcess> opened;
    for (const auto& entry : listed) {
        if (Listed(watched, entry)) continue;
        const int handle = OpenProcess(entry.pid);
        if (handle >= 0) opened.push_back({entry.pid, handle, entry.kind});
    }
    return opened;
}

// A process is taken only once it is seen both before and after its pidfd was opened while
// still running: the id then named it all along.
void TakeConfirmed(std::vector<WatchedProcess>& watched, std::vector<WatchedProcess> opened,
                   const std::vector<WatchedProcess>& again) {
    Forget(opened, [&](const WatchedProcess& process) { return !Listed(again, process) || Ended(process); });
    watched.insert(watched.end(), opened.begin(), opened.end());
}

// Holds every process of the engine's listed now: its page processes and its helpers, read
// together.
void Scan(MemoryWatchState& state) {
    const auto listed = ListProcesses();
    auto pages = OpenListed(state.webProcesses, listed.pages);
    auto helpers = OpenListed(state.helpers, listed.helpers);
    if (pages.empty() && helpers.empty()) return;
    const auto again = ListProcesses();
    TakeConfirmed(state.webProcesses, std::move(pages), again.pages);
    TakeConfirmed(state.helpers, std::move(helpers), again.helpers);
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

// Ends a helper process: which page filled it the engine does not say, so the page on screen
// is failed for it, and the web processes go too, or the page would fill the helper the engine
// starts next.
void EndHelper(const MemoryWatchState& state, const WatchedProcess& helper) {
    WebPageProcess::Shared().End(
        nullptr, std::string("The engine's ") + helper.kind + " process ran out of memory", [&] {
            for (const auto& process : state.webProcesses)
                if (!Ended(process)) EndProcess(process.handle);
            EndProcess(helper.handle);
        });
}

// Each process under its limit, several together can still take the machine (a page's process
// and a service worker's, each near the limit): over the limit of their sum, the largest goes.
void CheckTotal(MemoryWatchState& state) {
    std::size_t total = 0;
    std::size_t largestBytes = 0;
    const WatchedProcess* largest = nullptr;
    for (const auto* processes : {&state.webProcesses, &state.helpers})
        for (const auto& process : *processes) {
            const auto bytes = ResidentBytes(process.pid);
            if (!bytes || Ended(process)) continue;
            total += *bytes;
            if (*bytes > largestBytes) {
                largestBytes = *bytes;
                largest = &process;
            }
        }
    if (largest == nullptr || total <= state.totalLimit) return;
    const std::string kind =
        *largest->kind != '\0' ? std::string("its ") + largest->kind + " process" : "a page's process";
    Console::WriteLine("The engine's processes went over their memory limit together (" +
                       std::to_string(total >> 20) + " MB): " + kind + " (" +
                       std::to_string(largestBytes >> 20) + " MB) was ended");
    if (*largest->kind != '\0') {
        EndHelper(state, *largest);
    } else {
        WebPageProcess::Shared().End(nullptr, "The page's process ran out of memory",
                                     [&] { EndProcess(largest->handle); });
    }
    state.rescan = true;
}

gboolean Check(gpointer) {
    auto& state = State();
    ++state.checks;
    const auto now = std::chrono::steady_clock::now();
    if (state.rescan || now - state.scanned >= RescanEvery) {
        Scan(state);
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
    for (const auto& helper : state.helpers) {
        const auto bytes = ResidentBytes(helper.pid);
        if (!bytes || *bytes <= state.helperLimit || Ended(helper)) continue;
        Console::WriteLine(std::string("The engine's ") + helper.kind +
                           " process went over its memory limit (" + std::to_string(*bytes >> 20) +
                           " MB) and was ended");
        EndHelper(state, helper);
        state.rescan = true;
    }
    // What was ended this time may not have gone yet.
    if (!state.rescan) CheckTotal(state);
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

std::size_t WebMemoryWatch::HelperLimit() {
    return State().helperLimit;
}

void WebMemoryWatch::SetHelperLimit(std::size_t bytes) {
    State().helperLimit = bytes;
}

std::size_t WebMemoryWatch::TotalLimit() {
    return State().totalLimit;
}

void WebMemoryWatch::SetTotalLimit(std::size_t bytes) {
    State().totalLimit = bytes;
}

void WebMemoryWatch::ProcessesMayHaveChanged() {
    State().rescan = true;
}

std::uint64_t WebMemoryWatch::Checks() {
    return State().checks;
}

}  // namespace platform
