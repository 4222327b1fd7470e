#pragma once

#include <atomic>
#include <string>

#include "host/program/LineBuffer.h"
#include "host/program/LineInput.h"
#include "host/program/WakePipe.h"

namespace host {

// Lines read from a file descriptor that may block (standard input from a pipe, a script
// file): a read waits in poll() together with a wake pipe, so that Stop ends it at once, and
// a stream that never waits (a device) is looked at between reads.
class PipeLineInput : public LineInput {
  public:
    // With `owned` the descriptor is closed with the input.
    explicit PipeLineInput(int fd, bool owned = false, std::size_t maxLineBytes = MaxLineBytes)
        : fd_(fd), owned_(owned), lines_(maxLineBytes) {}
    ~PipeLineInput() override;
    PipeLineInput(const PipeLineInput&) = delete;
    PipeLineInput& operator=(const PipeLineInput&) = delete;

    Read Next(std::string& line) override;
    void Stop() override;

  private:
    int fd_;
    bool owned_;
    WakePipe wake_;
    std::atomic<bool> stopped_{false};
    LineBuffer lines_;
};

}  // namespace host
