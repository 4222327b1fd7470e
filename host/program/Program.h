#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace host {

// The hrclient program: starts the platform and the client the way the phone would, with
// the terminal front end (and, for the demo, the loopback back office) around it.
class Program {
  public:
    static constexpr int ExitNormal = 0;
    static constexpr int ExitStartFailed = 1;
    static constexpr int ExitBadArguments = 2;
    static constexpr int ExitScriptFailed = 3;   // a command of the --script file failed
    static constexpr int ExitClientStopped = 4;  // the client ended during the session
    // Ended by a signal: 128 and its number, as a shell reports it (130 SIGINT, 143 SIGTERM).
    static constexpr int ExitSignalled = 128;

    // args excludes the program name. Screens and answers go to `out`, the program's own
    // lines to `err` (the client's console lines go to standard error as well).
    static int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);
};

}  // namespace host
