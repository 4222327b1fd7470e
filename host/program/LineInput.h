#pragma once

#include <atomic>
#include <cstddef>
#include <istream>
#include <string>

#include "host/program/LineBuffer.h"

namespace host {

// Where the person's commands come from, a line at a time: a script, a pipe or the terminal.
class LineInput {
  public:
    using Read = LineRead;

    // The longest line taken, in bytes without its line break: far more than any command needs,
    // and what a line without an end costs at most.
    static constexpr std::size_t MaxLineBytes = std::size_t{1} << 20;

    virtual ~LineInput() = default;
    // Waits for the next line (without its line break).
    virtual Read Next(std::string& line) = 0;
    // Any thread: a waiting Next returns Stopped, and so does every later one.
    virtual void Stop() = 0;
    // Any thread: the line being typed is dropped for a fresh prompt (Ctrl-C at a terminal).
    virtual void AbandonLine() {}
    // True when a person types the lines (a prompt, line editing).
    virtual bool Typed() const { return false; }
    // Any thread: shows a notice without mixing it into the line being typed; false when no
    // line is being typed to show it above (or the input has no display of its own): the
    // caller prints it.
    virtual bool Notice(const std::string& /*text*/) { return false; }
};

// Lines of a stream: a test's text. Stop takes effect between the stream's reads.
class StreamLineInput : public LineInput {
  public:
    explicit StreamLineInput(std::istream& in, std::size_t maxLineBytes = MaxLineBytes)
        : in_(in), lines_(maxLineBytes) {}
    Read Next(std::string& line) override;
    void Stop() override { stopped_ = true; }

  private:
    std::istream& in_;
    std::atomic<bool> stopped_{false};
    LineBuffer lines_;
};

}  // namespace host
