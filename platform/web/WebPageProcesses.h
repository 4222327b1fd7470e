#pragma once

#include <sys/types.h>

#include <vector>

namespace platform {

// The engine's page processes (WebKitWebProcess) among this process's descendants, whatever
// sandbox stands between: the processes its web views run their pages in. Reads /proc.
std::vector<pid_t> WebPageProcesses();

}  // namespace platform
