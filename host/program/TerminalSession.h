#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <istream>
#include <mutex>
#include <ostream>
#include <string>

#include "host/program/FrontEnd.h"
#include "host/program/LineInput.h"

namespace host {

// Reads commands line by line on a thread of its own (the person, not the phone) and hands
// each to the front end on the main thread, printing what comes back. It ends at "quit",
// at the end of the input, when the client's main loop has stopped, or at a signal; with
// stopOnFailure (a script) also at the first command that fails. Notices the client raises
// between commands (a local notification coming due) are printed at once.
//
// Ctrl-C at a terminal (SIGINT while the lines are typed) drops the line being typed, or
// stops the wait of the command being performed at once, even while a synchronous call holds
// the main thread (the command then finishes by itself); any other signal, and SIGINT
// elsewhere, ends the session after the command being performed.
class TerminalSession {
  public:
    struct Options {
        bool echo = false;  // repeat each command before its screen (scripts, piped input)
        bool stopOnFailure = false;
    };
    enum class End { Quit, EndOfInput, ClientStopped, CommandFailed, Signalled };

    TerminalSession(platform::Environment& environment, FrontEnd& frontEnd, Options options);

    // Runs `launched` on the main thread once the client runs, prints the first screen, then
    // works through the input. Stops the main loop before it returns.
    End Run(LineInput& in, std::ostream& out, const std::function<void()>& launched);
    End Run(std::istream& in, std::ostream& out, const std::function<void()>& launched);

    // Any thread (the signal watch's): a signal reached the program.
    void Signal(int signal);

    // After End::CommandFailed: the failed command's line number (from 1) and what was wrong.
    std::size_t FailedLine() const { return failedLine_; }
    const std::string& Failure() const { return failure_; }
    // After End::Signalled: which.
    int EndingSignal() const { return signal_; }

  private:
    platform::Environment& environment_;
    FrontEnd& frontEnd_;
    Options options_;
    std::mutex output_;  // the person's thread and the main thread's notices share the output
    std::size_t failedLine_ = 0;
    std::string failure_;
    std::mutex inputMutex_;  // a signal may reach the session while the input comes or goes
    LineInput* input_ = nullptr;
    std::atomic<bool> performing_{false};
    std::atomic<bool> leaveWait_{false};  // Ctrl-C: stop waiting for the command under way
    // A command the person stopped waiting for is still on the main thread: the next one waits
    // for it, as it would run inside that command's waits otherwise.
    std::mutex heldMutex_;
    std::condition_variable heldChanged_;
    bool held_ = false;
    // Waits until no command is held, or Ctrl-C or a signal ends the wait: true when none is.
    bool WaitForHeldCommand();
    std::atomic<int> signal_{0};
};

}  // namespace host
