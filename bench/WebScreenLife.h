// What the web screen benchmarks share: one screen's life through UIWebView (a view made in a
// window, a loopback page loaded until its load finished, the view gone) and the resident
// memory of this process and of every process under it.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace webscreenbench {

constexpr auto LoadLimit = std::chrono::seconds(30);

// Makes a web view in the window, loads the page, waits for its load, and leaves it.
inline bool OneUIWebViewScreen(testsupport::TestEnvironment& test, platform::UIWindow& window,
                               const std::string& url) {
    auto view = std::make_shared<platform::UIWebView>(platform::CGRect(0, 64, 320, 416));
    bool finished = false, failed = false;
    view->LoadFinished += [&](const auto&) { finished = true; };
    view->LoadError += [&](const auto&, const auto&) { failed = true; };
    window.AddSubview(view);
    view->LoadRequest(platform::NSUrlRequest(platform::NSUrl::FromString(url)));
    test.Loop().RunUntil([&] { return finished || failed; }, LoadLimit);
    view->RemoveFromSuperview();
    return finished;
}

// Resident memory in kB of this process alone (own) and with every process under it (tree).
struct Resident {
    long own = 0;
    long tree = 0;
};

inline Resident ResidentKb() {
    std::map<int, int> parents;
    std::map<int, long> resident;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.empty() ||
            !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            continue;
        std::ifstream status(entry.path() / "status");
        std::string line;
        const int pid = std::stoi(name);
        while (std::getline(status, line)) {
            std::istringstream fields(line);
            std::string key;
            long value = 0;
            fields >> key >> value;
            if (key == "PPid:") parents[pid] = static_cast<int>(value);
            if (key == "VmRSS:") resident[pid] = value;
        }
    }
    Resident total;
    for (const auto& [pid, kb] : resident) {
        if (pid == ::getpid()) total.own = kb;
        for (int p = pid; p > 1; p = parents.count(p) ? parents[p] : 0) {
            if (p == ::getpid()) {
                total.tree += kb;
                break;
            }
        }
    }
    return total;
}

}  // namespace webscreenbench
