#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/ExceptionTrace.h"

using platform::ExceptionTrace;

namespace {

[[gnu::noinline]] void ThrowFromADeepPlace() {
    throw std::invalid_argument("bad input");
}

std::exception_ptr Caught(void (*thrower)()) {
    try {
        thrower();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

}  // namespace

TEST(ExceptionTraceTest, AnExceptionCarriesTheStackOfItsThrowUntilTheNextThrow) {
    const auto error = Caught(ThrowFromADeepPlace);
    const auto text = ExceptionTrace::Describe(error);
    EXPECT_EQ(text.rfind("std::invalid_argument: bad input\n 0# ", 0), 0u) << text;
    EXPECT_NE(text.find("ThrowFromADeepPlace"), std::string::npos) << text;
    EXPECT_NE(text.find("ExceptionTraceTest.cpp"), std::string::npos) << text;  // file and line

    // Another throw on this thread: the first one's stack is no longer known, and is not
    // mistaken for the second's.
    const auto other = Caught([] { throw 7; });
    EXPECT_EQ(ExceptionTrace::Of(error), "");
    EXPECT_EQ(ExceptionTrace::Describe(error), "std::invalid_argument: bad input");
    EXPECT_EQ(ExceptionTrace::Describe(other).rfind("int\n 0# ", 0), 0u);
    EXPECT_EQ(ExceptionTrace::Describe(nullptr), "");
}
