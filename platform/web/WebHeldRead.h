#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/CGGeometry.h"

namespace platform {

// A page's read kept for the UI driver, with what stood when the page answered it: it stands
// for a later read while all of that still stands (UIPageReads).
struct WebHeldRead {
    struct Stamp {
        std::uint64_t era = 0;        // UIPageReads::Era
        std::uint64_t turn = 0;       // the person's and the client's turns on the view
        std::uint64_t scripts = 0;    // the client's scripts run in the page
        std::uint64_t reports = 0;    // the engine's reports for the view
        std::uint64_t resources = 0;  // what the resource watch heard of the page's loads
        int dialogs = 0;              // the page's dialogs so far
        CGSize size;                  // the view's size: the page's layout
        bool operator==(const Stamp&) const = default;
    };
    std::string answer;
    Stamp stamp;
};

}  // namespace platform
