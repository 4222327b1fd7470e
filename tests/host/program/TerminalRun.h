#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace programtest {

// The hrclient program run on a pseudo-terminal of the test's own, as a person runs it: the
// terminal is its controlling one, so a typed Ctrl-C is the terminal's SIGINT. The test types
// at the near end and reads what the program writes there (screens and console lines alike).
class TerminalRun {
  public:
    explicit TerminalRun(const std::vector<std::string>& args);
    ~TerminalRun();
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    void Type(const std::string& keys);
    // Reads until what the program wrote holds `text` after `from`, or the real-time deadline
    // passes; true when it does.
    bool WaitFor(const std::string& text, std::chrono::seconds deadline, std::size_t from = 0);
    const std::string& Output() const { return output_; }
    // Waits for the program to end (it is killed after the deadline): its exit code, or -1.
    int Wait(std::chrono::seconds deadline);

  private:
    bool ReadSome(std::chrono::milliseconds wait);

    int near_ = -1;
    pid_t child_ = -1;
    std::string output_;
};

}  // namespace programtest
