#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The memory limit of the engine's web processes, kept from outside them: every
// CheckInterval the client reads how much memory each web process of its own holds (its
// resident set), and ends one over the limit, so that a page that allocates without end loses
// its process instead of taking the machine. The engine's own check runs on the page's thread,
// which a single long script holds (a page can fill about 3 GB a second), so it cannot be the
// limit alone. Each process is held by a pidfd from when it is listed, so the end reaches
// that process alone, never one that took its id after it ended. The engine's other helper
// processes (the network process keeps what pages store: blobs, caches, databases) have a limit
// of their own, so that all together stay under about 2 GB whatever a page does; one over it
// is ended with the web processes, whose page would only fill the next one, and the page on
// screen is failed for it. Main thread only.
class WebMemoryWatch {
  public:
    static constexpr std::size_t DefaultLimitBytes = std::size_t{1} << 30;
    static constexpr unsigned CheckIntervalMilliseconds = 50;

    // The limit of every web process of the program (settable for tests).
    static std::size_t Limit();
    static void SetLimit(std::size_t bytes);
    // The limit of each other helper process (settable for tests).
    static constexpr std::size_t DefaultHelperLimitBytes = std::size_t{512} << 20;
    static std::size_t HelperLimit();
    static void SetHelperLimit(std::size_t bytes);
    // The limit of all of them together, leaving the client itself room under 2 GB (settable
    // for tests).
    static constexpr std::size_t DefaultTotalLimitBytes = std::size_t{1792} << 20;
    static std::size_t TotalLimit();
    static void SetTotalLimit(std::size_t bytes);

    // Starts the checks on the engine's event loop (once per process).
    static void Start();
    // A page starts to load: a new web process may have started, which the next check finds.
    static void ProcessesMayHaveChanged();
    // How many checks have run.
    static std::uint64_t Checks();
};

}  // namespace platform
