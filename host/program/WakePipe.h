#pragma once

#include <string>

namespace host {

// A pipe that wakes a thread waiting in poll(): Send writes one byte and is safe in a signal
// handler; the waiting thread polls ReadEnd and takes what was sent with Drain.
class WakePipe {
  public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    int ReadEnd() const { return fds_[0]; }
    void Send(char byte) const noexcept;
    // What was sent and not yet taken, without waiting.
    std::string Drain() const;

  private:
    int fds_[2] = {-1, -1};
};

}  // namespace host
