#include "app/Application.h"

#include <exception>
#include <mutex>

#include "app/RegisterAppClasses.h"
#include "platform/core/Console.h"
#include "platform/core/ExceptionTrace.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UnhandledExceptions.h"

namespace hr {
namespace {

// The handler for exceptions nothing catches: made on first use and kept for the process.
// It does nothing; the process ends after it as it would without it.
struct UnhandledExceptionHandler {
    void operator()(std::exception_ptr) const {}
};

std::once_flag handlerInstalled;

}  // namespace

int Application::Main(const std::vector<std::string>& args) {
    std::call_once(handlerInstalled,
                   [] { platform::UnhandledExceptions::SetHandler(UnhandledExceptionHandler{}); });
    RegisterAppClasses();
    try {
        return platform::UIApplication::Main(args, "", "AppDelegate");
    } catch (...) {
        // Its type, message and the stack where it was thrown.
        platform::Console::WriteLine(platform::ExceptionTrace::Describe(std::current_exception()));
        return 0;
    }
}

}  // namespace hr
