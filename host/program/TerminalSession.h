#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <istream>
#include <mutex>
#include <ostream>
#include <string>

#include "host/program/FrontEnd.h"
#include "host/program/HeldCommand.h"
#include "host/program/LineInput.h"

namespace host {

// Reads commands line by line on a thread of its own (the person, not the phone) and hands
// each to the front end on the main thread, printing what comes back. It ends at "quit",
// at the end of the input, when the client's main loop has stopped, or at a signal; with
// stopOnFailure (a script) also at the first command that fails. Notices the client raises
// between commands (a local notification coming due) are printed at once. Everything it
// prints goes through the terminal's line writer.
//
// Ctrl-C at a terminal (SIGINT while the lines are typed) drops the line being typed, or
// stops the wait of the command being performed at once, even while a synchronous call holds
// the main thread (the command then finishes by itself and prints its screen when it does,
// before anything of the next command); any other signal, and SIGINT elsewhere, ends the
// session after the command being performed. A signal before the first screen ends it at once.
class TerminalSession {
  public:
    struct Options {
        bool echo = false;  // repeat each command before it runs (scripts, piped input)
        bool stopOnFailure = false;
        // How long Ctrl-C still waits for a command to print its screen itself: ample when the
        // main thread is free, short for a person when a synchronous call holds it.
        std::chrono::milliseconds interruptGrace{1000};
        // A first screen that takes longer says on the console what it waits for.
        std::chrono::milliseconds startPatience{3000};
    };
    enum class End { Quit, EndOfInput, ClientStopped, CommandFailed, Signalled };

    TerminalSession(platform::Environment& environment, FrontEnd& frontEnd, Options options);

    // Runs `launched` on the main thread once the client runs, prints the first screen, then
    // works through the input. Stops the main loop before it returns.
    End Run(LineInput& in, std::ostream& out, const std::function<void()>& launched);
    End Run(std::istream& in, std::ostream& out, const std::function<void()>& launched);

    // Any thread (the signal watch's): a signal reached the program.
    void Signal(int signal);
    // Any thread: the client's main loop has ended; the session ends without waiting for input.
    void ClientStopped();

    // After End::CommandFailed: the failed command's line number (from 1) and what was wrong.
    std::size_t FailedLine() const { return failedLine_; }
    const std::string& Failure() const { return failure_; }
    // After End::Signalled: which.
    int EndingSignal() const { return signal_; }

  private:
    // Prints text of the program's own lines (a screen, a notice) through the line writer.
    void Print(const std::string& text);
    // A notice between commands: above the line being typed, or printed.
    void Tell(const std::string& text);
    End RunCommands(LineInput& in);

    platform::Environment& environment_;
    FrontEnd& frontEnd_;
    Options options_;
    HeldCommand held_;
    std::mutex output_;  // the person's thread and the main thread's notices share the output
    std::ostream* out_ = nullptr;
    std::size_t failedLine_ = 0;
    std::string failure_;
    std::mutex inputMutex_;  // a signal may reach the session while the input comes or goes
    LineInput* input_ = nullptr;
    std::atomic<bool> started_{false};     // the first screen has printed
    std::atomic<bool> performing_{false};  // a command is handed to the main thread
    std::atomic<bool> leaveWait_{false};   // Ctrl-C: stop waiting for the command under way
    std::atomic<bool> clientStopped_{false};
    std::atomic<int> signal_{0};
};

}  // namespace host
