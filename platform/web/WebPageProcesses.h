#pragma once

#include <sys/types.h>

#include <vector>

namespace platform {

// The engine's page processes (WebKitWebProcess) among this process's descendants, whatever
// sandbox stands between: the processes its web views run their pages in. Reads /proc.
std::vector<pid_t> WebPageProcesses();

// The engine's other helper processes among this process's descendants, by kind: its network
// process (which holds the pages' blobs and storage) and a GPU process if one runs.
struct WebHelperProcess {
    pid_t Pid = 0;
    const char* Kind = "";
};

// Both at once, from one reading.
struct EngineProcesses {
    std::vector<pid_t> Pages;
    std::vector<WebHelperProcess> Helpers;
};
EngineProcesses ListEngineProcesses();

}  // namespace platform
