#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "host/program/LineInput.h"
#include "host/program/WakePipe.h"

namespace host {

// The terminal's lines with GNU readline: a prompt, line editing and the history of the lines
// typed since the program started (the Up arrow). Readline reads through its callback
// interface in a poll() together with a wake pipe, so that another thread can drop the line
// being typed (Ctrl-C, as a shell does), stop the input, or show a notice above the prompt
// without tearing the line apart. Readline is one per process: one input at a time.
class EditedLineInput : public LineInput {
  public:
    // Reads the terminal `in` and shows the prompt and the line on `out`.
    EditedLineInput(std::string prompt, std::FILE* in = stdin, std::FILE* out = stdout,
                    std::size_t maxLineBytes = MaxLineBytes);
    ~EditedLineInput() override;

    Read Next(std::string& line) override;
    void Stop() override;
    void AbandonLine() override;
    bool Typed() const override { return true; }
    // Any thread: shows the text above the line being typed; false while no line is read (the
    // caller prints it, in order with what it prints).
    bool Notice(const std::string& text) override;

  private:
    void Abandon();
    void ShowNotices();
    // The read is over: notices that came meanwhile are printed now, before what follows.
    void EndReading();
    static void LineDone(char* text);

    std::string prompt_;
    std::FILE* in_;
    std::FILE* out_;
    WakePipe wake_;
    std::atomic<bool> stopped_{false};
    std::mutex noticesMutex_;
    std::string notices_;
    bool reading_ = false;  // with noticesMutex_
    // The line the callback handed over; nullopt once the input ended.
    bool done_ = false;
    std::optional<std::string> line_;
    std::size_t maxLineBytes_;
    // The line being typed passed the bound: what comes past it is not kept, and the line is
    // refused when it ends.
    bool tooLong_ = false;
};

}  // namespace host
