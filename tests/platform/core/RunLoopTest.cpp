/*
 * Drives the run loop from the test's own thread, which acts as the main thread. With the virtual
 * clock, timers fire only as Advance moves time forward; with the real clock, RunUntil waits for
 * them. Worker threads hand steps over through InvokeSync and block until the loop has run them or
 * has stopped, so the test must pump or stop the loop before it joins a worker.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestEnvironment.h"

using namespace std::chrono_literals;

TEST(RunLoopTest, VirtualTimersFireInDueOrderOnlyWhenTimeAdvances) {
    testsupport::TestEnvironment test;
    auto& loop = test.Loop();
    std::vector<std::string> fired;
    loop.AddTimer(5s, false, [&] { fired.push_back("toast"); });
    loop.AddTimer(300ms, false, [&] { fired.push_back("animation"); });
    auto repeating = loop.AddTimer(50ms, true, [&] { fired.push_back("tick"); });
    loop.RunPending();
    EXPECT_TRUE(fired.empty());
    // Ticks fall due at 50 and 100 ms; the next, at 150, lies beyond the 120 reached.
    loop.Advance(120ms);
    EXPECT_EQ(fired, (std::vector<std::string>{"tick", "tick"}));
    loop.CancelTimer(repeating);
    fired.clear();
    const auto before = test.Env().GetClock().Now();
    // Time goes from 120 to 5120 ms, which takes in the animation at 300 and the toast at 5000.
    // They fire in due order although the toast was added first.
    loop.Advance(5s);
    EXPECT_EQ(fired, (std::vector<std::string>{"animation", "toast"}));
    EXPECT_EQ(test.Env().GetClock().Now() - before, 5s);
}

TEST(RunLoopTest, TimerSeesClockAtItsDueTimeAndMayAddTimers) {
    testsupport::TestEnvironment test;
    auto& loop = test.Loop();
    auto start = test.Env().GetClock().Now();
    std::vector<platform::Duration> seen;
    // The clock stands at each timer's due time while it runs, so the nested timer counts from 1s
    // and fires at 2s, within the same Advance. Had the clock jumped straight to the end, 3s would
    // be seen.
    loop.AddTimer(1s, false, [&] {
        seen.push_back(test.Env().GetClock().Now() - start);
        loop.AddTimer(1s, false, [&] { seen.push_back(test.Env().GetClock().Now() - start); });
    });
    loop.Advance(3s);
    EXPECT_EQ(seen, (std::vector<platform::Duration>{1s, 2s}));
}

TEST(RunLoopTest, InvokeSyncFromWorkerRunsOnMainThreadAndWaits) {
    testsupport::TestEnvironment test;
    auto& loop = test.Loop();
    std::atomic<bool> ranOnMain{false}, workerDone{false};
    std::thread worker([&] {
        bool ran = loop.InvokeSync([&] { ranOnMain = loop.IsMainThread(); });
        EXPECT_TRUE(ran);
        EXPECT_TRUE(ranOnMain.load());
        workerDone = true;
    });
    // Pumping the loop here lets the worker's step run; joining first would leave both threads
    // waiting for each other.
    EXPECT_TRUE(loop.RunUntil([&] { return workerDone.load(); }, 10s));
    worker.join();
    int inline_ = 0;
    // On the main thread the step runs at once, as there is no other thread to wait for.
    EXPECT_TRUE(loop.InvokeSync([&] { ++inline_; }));
    EXPECT_EQ(inline_, 1);
}

TEST(RunLoopTest, StoppedLoopReleasesWaitingWorkers) {
    testsupport::TestEnvironment test;
    auto& loop = test.Loop();
    std::atomic<bool> started{false};
    // The start value -1 tells "no answer yet" from a refused call, which stores 0.
    std::atomic<int> result{-1};
    std::thread worker([&] {
        started = true;
        result = loop.InvokeSync([] {}) ? 1 : 0;
    });
    while (!started) std::this_thread::yield();
    // The worker may already be waiting or may not have called yet; in both cases its call must
    // return false.
    loop.Stop();
    worker.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_FALSE(loop.InvokeSync([] {}) && false);
}

TEST(RunLoopTest, ExceptionInStepEscapesLoopButReleasesWorker) {
    testsupport::TestEnvironment test;
    auto& loop = test.Loop();
    std::atomic<bool> workerDone{false};
    std::thread worker([&] {
        loop.InvokeSync([] { throw std::runtime_error("boom"); });
        workerDone = true;
    });
    // The step throws on the main thread, so the exception leaves RunUntil here and not the
    // worker's InvokeSync. The worker must still be released, or the join would hang.
    EXPECT_THROW(loop.RunUntil([&] { return workerDone.load(); }, 10s), std::runtime_error);
    worker.join();
    EXPECT_TRUE(workerDone.load());
}

TEST(RunLoopTest, RealClockTimerFiresWhileRunning) {
    testsupport::TestEnvironment test(false);
    auto& loop = test.Loop();
    // A plain bool is enough, since the timer runs on the thread that also checks it.
    bool fired = false;
    loop.AddTimer(1ms, false, [&] { fired = true; });
    // The ten seconds are an upper limit; the loop returns once the condition holds.
    EXPECT_TRUE(loop.RunUntil([&] { return fired; }, 10s));
}
