#include "app/Application.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <string_view>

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
        // Its type, message and the stack where it was thrown, a console line each.
        const auto trace = platform::ExceptionTrace::Describe(std::current_exception());
        for (std::size_t at = 0; at <= trace.size();) {
            const auto end = std::min(trace.find('\n', at), trace.size());
            platform::Console::WriteLine(std::string_view(trace).substr(at, end - at));
            at = end + 1;
        }
        return 0;
    }
}

}  // namespace hr
