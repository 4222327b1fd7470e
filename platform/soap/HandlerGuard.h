#pragma once

#include <functional>

namespace platform {

// Runs a completion handler on a worker; an exception escaping it is written to the console
// and goes no further, so one faulty handler never ends the process.
void RunHandlerGuarded(const std::function<void()>& handler);

}  // namespace platform
