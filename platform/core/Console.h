#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The system's only log. Lines go to standard error; standard output belongs to the
// terminal front end. A line's control characters are written escaped (a line break as
// "\n"), so a text from outside stays on its line and never acts on the terminal. Tests may
// add an observer to read what was written.
class Console {
  public:
    static void WriteLine(std::string_view line);
    // Put before every line on standard error (a program's name, so its lines tell
    // themselves from other programs'); observers get the line without it.
    static void SetPrefix(std::string prefix);
    using Observer = std::function<void(const std::string&)>;
    // Replaces the observer; an empty one removes it.
    static void SetObserver(Observer observer);
};

}  // namespace platform
