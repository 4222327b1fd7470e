/*
 * Gives one process-wide handler a look at an exception nothing caught. SetHandler stores it under
 * a mutex and hooks std::terminate; OnTerminate calls it, then the terminate handler found
 * earlier, and aborts if that returns.
 */
#include "platform/ui/UnhandledExceptions.h"

#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

UnhandledExceptions::Handler& TheHandler() {
    static UnhandledExceptions::Handler handler;
    return handler;
}

std::terminate_handler& Previous() {
    static std::terminate_handler previous = nullptr;
    return previous;
}

[[noreturn]] void OnTerminate() {
    UnhandledExceptions::Handler handler;
    {
        // Copied under the lock but called outside it: a handler that itself calls SetHandler or
        // HasHandler would otherwise lock this mutex twice.
        std::lock_guard lock(HandlerMutex());
        handler = TheHandler();
    }
    if (auto exception = std::current_exception(); exception && handler) {
        try {
            handler(exception);
        } catch (...) {
            // The process ends either way.
        }
    }
    if (auto previous = Previous()) previous();
    std::abort();
}

}  // namespace

void UnhandledExceptions::SetHandler(Handler handler) {
    std::lock_guard lock(HandlerMutex());
    TheHandler() = std::move(handler);
    static std::once_flag installed;
    // Once only: a second installation would get OnTerminate back as the previous handler, and it
    // would then call itself without end.
    std::call_once(installed, [] { Previous() = std::set_terminate(OnTerminate); });
}

bool UnhandledExceptions::HasHandler() {
    std::lock_guard lock(HandlerMutex());
    return static_cast<bool>(TheHandler());
}

}  // namespace platform
