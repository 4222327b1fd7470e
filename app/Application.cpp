#include "app/Application.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "app/RegisterAppClasses.h"
#include "platform/core/Console.h"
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

std::string Demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                         &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

// The exception's type and message, as the console shows an exception.
std::string ExceptionText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Demangled(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        const auto* type = abi::__cxa_current_exception_type();
        return type != nullptr ? Demangled(type->name()) : std::string("unknown exception");
    }
}

}  // namespace

int Application::Main(const std::vector<std::string>& args) {
    std::call_once(handlerInstalled,
                   [] { platform::UnhandledExceptions::SetHandler(UnhandledExceptionHandler{}); });
    RegisterAppClasses();
    try {
        return platform::UIApplication::Main(args, "", "AppDelegate");
    } catch (...) {
        platform::Console::WriteLine(ExceptionText(std::current_exception()));
        return 0;
    }
}

}  // namespace hr
