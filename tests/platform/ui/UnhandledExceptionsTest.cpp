/*
 * Checks that the process-wide handler receives an exception nothing caught before the process
 * dies, and that it can be set and cleared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <thread>

#include "platform/ui/UnhandledExceptions.h"

using platform::UnhandledExceptions;

namespace {

void ThrowOnAThread() {
    UnhandledExceptions::SetHandler([](std::exception_ptr exception) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "handled: %s\n", error.what());
        }
    });
    // The exception leaves the thread's function, which makes the runtime call std::terminate.
    std::thread worker([] { throw std::runtime_error("nobody caught this"); });
    worker.join();
}

}  // namespace

TEST(UnhandledExceptionsTest, TheHandlerSeesAnExceptionNothingCaughtBeforeTheProcessEnds) {
    // This style runs the death statement in a freshly executed copy of the test program, so its
    // handler and thread stay out of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ThrowOnAThread(), "handled: nobody caught this");
}

TEST(UnhandledExceptionsTest, HandlerCanBeReplacedAndRemoved) {
    UnhandledExceptions::SetHandler([](std::exception_ptr) {});
    EXPECT_TRUE(UnhandledExceptions::HasHandler());
    UnhandledExceptions::SetHandler(nullptr);
    EXPECT_FALSE(UnhandledExceptions::HasHandler());
}
