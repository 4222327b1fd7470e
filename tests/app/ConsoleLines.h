/*
 * Records console lines through the console's observer, under a lock because writers may be on
 * other threads.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Console.h"

namespace apptest {

// Collects the console lines written while it lives (from any thread).
class ConsoleLines {
  public:
    ConsoleLines() {
        // The observer keeps a pointer to this object, hence no copying, and the destructor must
        // remove it.
        platform::Console::SetObserver([this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~ConsoleLines() { platform::Console::SetObserver({}); }
    ConsoleLines(const ConsoleLines&) = delete;
    ConsoleLines& operator=(const ConsoleLines&) = delete;

    // Returns a copy, so the caller can go through it while lines still arrive.
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool Contains(const std::string& line) {
        std::lock_guard lock(mutex_);
        for (const auto& l : lines_)
            if (l == line) return true;
        return false;
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace apptest
