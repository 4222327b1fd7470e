#pragma once

#include <string>
#include <vector>

namespace hr {

// The process entry of the client.
class Application {
  public:
    Application() = delete;

    // Installs the handler for otherwise unhandled exceptions (once), exports the client's
    // classes, and runs the application with AppDelegate as its delegate until the main loop
    // stops. An exception that escapes the loop is written to the console, and the entry
    // returns. Needs a running platform environment.
    static int Main(const std::vector<std::string>& args);
};

}  // namespace hr
