/*
 * Sums resident memory over a process tree. One pass over /proc records each process's parent and
 * VmRSS, then a second walks up from each recorded process to see whether it descends from the
 * caller.
 */
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace bench {

// Resident memory of this process and every process under it, in kB.
inline long TreeResidentKb() {
    std::map<int, int> parents;
    std::map<int, long> resident;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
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
            // A process without a VmRSS line, such as a kernel thread, gets a parent but no
            // resident entry, so it adds nothing.
            if (key == "PPid:") parents[pid] = static_cast<int>(value);
            if (key == "VmRSS:") resident[pid] = value;
        }
    }
    long total = 0;
    for (const auto& [pid, kb] : resident) {
        // With this process as 10, a grandchild 30 goes 30, 20, 10 and is added once. A missing
        // parent gives 0, which ends the walk uncounted.
        for (int p = pid; p > 1; p = parents.count(p) ? parents[p] : 0) {
            if (p == ::getpid()) {
                total += kb;
                break;
            }
        }
    }
    return total;
}

}  // namespace bench
