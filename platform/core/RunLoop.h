#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/Clock.h"

namespace platform {

// Events of an outside engine (the web view's GLib main context) that the main loop serves
// between its own steps. Dispatch and Wait run on the main thread; Wake from any thread.
class RunLoopSource {
  public:
    virtual ~RunLoopSource() = default;
    // Runs one batch of what is ready now without blocking; false when nothing was.
    virtual bool Dispatch() = 0;
    // Blocks until the source has work, Wake() is called or the real-time deadline passes,
    // running what became ready.
    virtual void Wait(TimePoint realDeadline) = 0;
    virtual void Wake() = 0;
};

// The main thread's loop: posted steps and timers. Timers follow the environment's clock,
// so under a virtual clock they fire only when time is advanced; waits for other threads
// (service completions) always use real time.
class RunLoop {
  public:
    using Step = std::function<void()>;
    using TimerId = std::uint64_t;

    explicit RunLoop(Clock& clock);
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The thread that calls this becomes the main thread (the creating thread by default).
    void BindToCurrentThread();
    bool IsMainThread() const;

    // Queues a step from any thread; once the loop has stopped, the step is dropped unrun.
    void Post(Step step);

    // Runs the step on the main thread and blocks until it has run (inline on the main
    // thread). Returns false without running it when the loop has stopped, so a worker
    // finishing at shutdown never waits for a loop that is gone. An exception from the
    // step propagates on the main thread, where it escapes the loop.
    bool InvokeSync(const Step& step);
    // As InvokeSync, except that the caller may leave before the step has run: once `leave`
    // holds (set it, then call WakeInvokers) it waits `grace` more, then returns Left. The
    // step still runs later, on the main thread, so it must own what it uses.
    enum class Invoked { Ran, Stopped, Left };
    Invoked InvokeSync(const Step& step, const std::atomic<bool>& leave, Duration grace);
    // Any thread: callers waiting in InvokeSync look at their `leave` again.
    void WakeInvokers();

    // Main thread only.
    TimerId AddTimer(Duration interval, bool repeats, Step fire);
    void CancelTimer(TimerId id);
    bool HasTimer(TimerId id) const;
    std::size_t TimerCount() const;

    // Runs posted steps and due timers until none is left to run now.
    void RunPending();

    // Runs until done() holds or the real-time budget runs out; returns done().
    bool RunUntil(const std::function<bool()>& done, Duration realTimeout);

    // Runs until Stop().
    void Run();
    void Stop();
    bool Stopped() const;

    // Moves time forward, firing due timers in order at their due time: the virtual clock
    // is set, the real clock skips ahead and runs on from there.
    void Advance(Duration by);

    Clock& GetClock() const { return clock_; }

    // Serves the source between steps and while waiting (main thread; null removes it).
    void SetSource(std::shared_ptr<RunLoopSource> source);

  private:
    struct Timer {
        TimePoint due;
        Duration interval;
        bool repeats;
        Step fire;
    };

    bool RunOnePosted();
    bool FireOneDueTimer(TimePoint now);
    void WaitForWork(TimePoint realDeadline);
    std::shared_ptr<RunLoopSource> CurrentSource() const;
    void WakeSource() const;

    Clock& clock_;
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable handoffDone_;
    std::deque<Step> posted_;
    std::map<TimerId, Timer> timers_;
    TimerId nextTimer_ = 0;
    bool stopped_ = false;
    std::shared_ptr<RunLoopSource> source_;
};

}  // namespace platform
