#pragma once

#include <exception>
#include <functional>

namespace platform {

// The process's handler for exceptions nothing catches (one escaping a thread's function,
// say). Such an exception still ends the process; the handler runs first, with it.
class UnhandledExceptions {
  public:
    using Handler = std::function<void(std::exception_ptr)>;

    // Installs the handler in place of any earlier one; an empty handler removes it.
    static void SetHandler(Handler handler);
    static bool HasHandler();
};

}  // namespace platform
