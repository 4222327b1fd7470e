// What the web screen benchmarks share: one screen's life through UIWebView (a view made in a
// window, a loopback page loaded until its load finished, the view gone) and the resident
// memory of this process and of every process under it.
#pragma once

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/ProcessTreeMemory.h"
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
    Resident now;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "VmRSS:") fields >> now.own;
    }
    now.tree = bench::TreeResidentKb();
    return now;
}

}  // namespace webscreenbench
