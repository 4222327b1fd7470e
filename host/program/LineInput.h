#pragma once

#include <atomic>
#include <istream>
#include <string>

namespace host {

// Where the person's commands come from, a line at a time: a script, a pipe or the terminal.
class LineInput {
  public:
    enum class Read { Line, EndOfInput, Stopped };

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

  protected:
    // A line as read from a file or a pipe, made the line a person wrote: a CR of a CR LF end is
    // no part of it, nor is a byte-order mark at the start of the input (editors of other
    // systems save them).
    static void TakeLine(std::string& line, bool first);
};

// Lines of a stream: a script file, or a test's text.
class StreamLineInput : public LineInput {
  public:
    explicit StreamLineInput(std::istream& in) : in_(in) {}
    Read Next(std::string& line) override;
    void Stop() override { stopped_ = true; }

  private:
    std::istream& in_;
    std::atomic<bool> stopped_{false};
    bool first_ = true;
};

}  // namespace host
