#pragma once

#include <exception>
#include <string>

namespace platform {

// Where exceptions were thrown, as the platform shows an exception: every throw on a thread
// notes its stack (addresses only; names and lines are looked up when asked for), so a
// handler that catches it later can still say where it came from.
class ExceptionTrace {
  public:
    // The stack at the throw of `error`, one frame a line ("0# function at file:line"),
    // innermost first; empty when this thread's last throw was another exception (or the
    // throw was not seen).
    static std::string Of(const std::exception_ptr& error);
    // The exception's type and message, then that stack: "std::runtime_error: text\n0# ...".
    static std::string Describe(const std::exception_ptr& error);
};

}  // namespace platform
