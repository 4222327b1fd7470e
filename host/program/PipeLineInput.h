#pragma once

#include <atomic>
#include <string>

#include "host/program/LineInput.h"
#include "host/program/WakePipe.h"

namespace host {

// Lines read from a file descriptor that may block (standard input from a pipe): a read
// waits in poll() together with a wake pipe, so that Stop ends it at once.
class PipeLineInput : public LineInput {
  public:
    explicit PipeLineInput(int fd) : fd_(fd) {}
    Read Next(std::string& line) override;
    void Stop() override;

  private:
    Read Taken(std::string& line);

    int fd_;
    WakePipe wake_;
    std::atomic<bool> stopped_{false};
    std::string buffer_;
    bool ended_ = false;
    bool first_ = true;
};

}  // namespace host
