#pragma once

#include <exception>
#include <string>

namespace platform {

// The console line of a service call that failed: one per call, naming the operation and
// the cause, whichever way the call was made. A call given up because the program ends says
// nothing. The cause never quotes the reply: a fault or an HTTP status is named by its kind
// and status code, not by the server's texts.
class ServiceCallLog {
  public:
    static void Failed(const std::string& operation, const std::exception_ptr& error);
    static std::string Cause(const std::exception_ptr& error);
};

}  // namespace platform
