#include "platform/web/WebMemoryWatch.h"

#include <glib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/web/WebPageProcesses.h"
#include "platform/web/WebProcessEnd.h"

namespace platform {

namespace {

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
    const auto now = std::chrono::steady_clock::now();
    if (state.rescan || now - state.scanned >= RescanEvery) {
        state.webProcesses = WebPageProcesses();
        state.rescan = false;
        state.scanned = now;
    }
    for (const pid_t pid : state.webProcesses) {
        const auto bytes = ResidentBytes(pid);
        if (!bytes || *bytes <= state.limit) continue;
        Console::WriteLine("The page's process went over its memory limit (" + std::to_string(*bytes >> 20) +
                           " MB) and was ended");
        WebProcessEnd::Note(nullptr, "The page's process ran out of memory");
        kill(pid, SIGKILL);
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

}  // namespace platform
