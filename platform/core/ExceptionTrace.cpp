#include "platform/core/ExceptionTrace.h"

#define BOOST_STACKTRACE_LINK
#define BOOST_STACKTRACE_USE_BACKTRACE
#include <cxxabi.h>
#include <dlfcn.h>

#include <boost/stacktrace.hpp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace platform {

namespace {

// The last throw on this thread: its exception object and the stack at the throw.
struct LastThrow {
    void* object = nullptr;
    boost::stacktrace::stacktrace trace{0, 0};
};

thread_local LastThrow lastThrow;

// libstdc++ keeps the thrown object's address as the exception_ptr's only member.
void* ObjectOf(const std::exception_ptr& error) {
    static_assert(sizeof(std::exception_ptr) == sizeof(void*));
    void* object = nullptr;
    std::memcpy(&object, static_cast<const void*>(&error), sizeof object);
    return object;
}

std::string Demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                         &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

using ThrowFunction = void (*)(void*, std::type_info*, void (*)(void*));

}  // namespace

std::string ExceptionTrace::Of(const std::exception_ptr& error) {
    if (!error || lastThrow.object == nullptr || ObjectOf(error) != lastThrow.object) return {};
    return boost::stacktrace::to_string(lastThrow.trace);
}

std::string ExceptionTrace::Describe(const std::exception_ptr& error) {
    if (!error) return {};
    std::string text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = Demangled(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        const auto* type = abi::__cxa_current_exception_type();
        text = type != nullptr ? Demangled(type->name()) : std::string("unknown exception");
    }
    const auto trace = Of(error);
    return trace.empty() ? text : text + "\n" + trace;
}

}  // namespace platform

// Every throw passes here first: the stack is noted, then the C++ runtime's own throw runs.
namespace __cxxabiv1 {
extern "C" void __cxa_throw(void* object, std::type_info* type, void(_GLIBCXX_CDTOR_CALLABI* destroy)(void*)) {
    auto& last = platform::lastThrow;
    last.object = object;
    // Skip this frame: the trace starts where the throw expression is.
    last.trace = boost::stacktrace::stacktrace(1, static_cast<std::size_t>(-1));
    static const auto next = reinterpret_cast<platform::ThrowFunction>(::dlsym(RTLD_NEXT, "__cxa_throw"));
    if (next == nullptr) std::abort();
    next(object, type, destroy);
    std::abort();  // never reached: the runtime's throw does not return
}
}  // namespace __cxxabiv1
