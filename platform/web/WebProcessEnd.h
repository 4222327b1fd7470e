#pragma once

#include <optional>
#include <string>

namespace platform {

// Why the client ended the web process that every view shares, for the views that then hear
// of its end: the page that stopped answering is the one named and failed, the others lost
// their page through no fault of theirs. Main thread only.
struct WebProcessEnd {
    // The WebKitWebView whose page was to blame (one on screen, or one whose screen went);
    // null when the client cannot tell which page it was (the memory limit): then the page on
    // screen is taken for it.
    const void* Blamed = nullptr;
    std::string Cause;

    // Notes why, just before the client ends the process.
    static void Note(const void* blamed, std::string cause);
    // What was noted for the end the views hear of now; none when the client did not end it
    // (the system did, or the engine for its own memory limit).
    static const std::optional<WebProcessEnd>& Noted();
    // A page loads in the next process: what was noted is over.
    static void Clear();
};

}  // namespace platform
