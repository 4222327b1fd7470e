#pragma once

#include <functional>
#include <istream>
#include <ostream>

#include "host/program/FrontEnd.h"

namespace host {

// Reads commands line by line on a thread of its own (the person, not the phone) and hands
// each to the front end on the main thread, printing what comes back. It ends at "quit",
// at the end of the input, or when the client's main loop has stopped.
class TerminalSession {
  public:
    struct Options {
        bool echo = false;    // repeat each command before its screen (scripts, piped input)
        bool prompt = false;  // "> " before each read (a terminal)
    };
    enum class End { Quit, EndOfInput, ClientStopped };

    TerminalSession(platform::Environment& environment, FrontEnd& frontEnd, Options options);

    // Runs `launched` on the main thread once the client runs, prints the first screen, then
    // works through the input. Stops the main loop before it returns.
    End Run(std::istream& in, std::ostream& out, const std::function<void()>& launched);

  private:
    platform::Environment& environment_;
    FrontEnd& frontEnd_;
    Options options_;
};

}  // namespace host
