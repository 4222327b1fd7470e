/*
 * Calls the handler and turns an escaping exception into a console line, with the what() text when
 * it derives from std::exception.
 */
#include "platform/soap/HandlerGuard.h"

#include <exception>
#include <string>

#include "platform/core/Console.h"

namespace platform {

void RunHandlerGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        Console::WriteLine(std::string("Unhandled exception in a service completion handler: ") + e.what());
    } catch (...) {
        Console::WriteLine("Unhandled exception in a service completion handler");
    }
}

}  // namespace platform
