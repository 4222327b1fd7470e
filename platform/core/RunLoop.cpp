/*
 * Runs posted steps, due timers and an optional outside source on one main thread, while other
 * threads hand work over under mutex_. RunPending does the serving; Run, RunUntil and Advance call
 * it repeatedly and differ in how they wait or move the clock between rounds. Steps and timer
 * callbacks run with mutex_ released, so they may call back into the loop. wake_ rouses the loop's
 * own thread, handoffDone_ the threads blocked in InvokeSync.
 */
#include "platform/core/RunLoop.h"

#include <exception>
#include <stdexcept>

namespace platform {

RunLoop::RunLoop(Clock& clock) : clock_(clock), mainThread_(std::this_thread::get_id()) {}

void RunLoop::BindToCurrentThread() {
    std::lock_guard lock(mutex_);
    mainThread_ = std::this_thread::get_id();
}

bool RunLoop::IsMainThread() const {
    std::lock_guard lock(mutex_);
    return mainThread_ == std::this_thread::get_id();
}

void RunLoop::Post(Step step) {
    {
        std::lock_guard lock(mutex_);
        // A stopped loop runs nothing more: the step goes at once (what it holds is released).
        if (!stopped_) posted_.push_back(std::move(step));
    }
    wake_.notify_all();
    WakeSource();
}

void RunLoop::SetSource(std::shared_ptr<RunLoopSource> source) {
    std::lock_guard lock(mutex_);
    source_ = std::move(source);
}

std::shared_ptr<RunLoopSource> RunLoop::CurrentSource() const {
    std::lock_guard lock(mutex_);
    return source_;
}

// Must be called without mutex_ held, since CurrentSource locks it. The shared pointer keeps the
// source alive through Wake even if SetSource replaces it meanwhile.
void RunLoop::WakeSource() const {
    if (auto source = CurrentSource()) source->Wake();
}

bool RunLoop::InvokeSync(const Step& step) {
    const std::atomic<bool> never{false};
    return InvokeSync(step, never, Duration::zero()) == Invoked::Ran;
}

RunLoop::Invoked RunLoop::InvokeSync(const Step& step, const std::atomic<bool>& leave, Duration grace) {
    if (IsMainThread()) {
        step();
        return Invoked::Ran;
    }
    // Shared with the queued step because a caller that leaves early is gone when the step sets
    // the flag.
    auto finished = std::make_shared<bool>(false);
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return Invoked::Stopped;
        posted_.push_back([this, step, finished] {
            // Release the waiting worker even when the step throws on the main thread.
            struct Release {
                RunLoop& loop;
                bool& flag;
                ~Release() {
                    {
                        std::lock_guard lock(loop.mutex_);
                        // Set under the mutex so that a waiter cannot miss the change between
                        // testing its condition and going to sleep.
                        flag = true;
                    }
                    loop.handoffDone_.notify_all();
                }
            } release{*this, *finished};
            step();
        });
    }
    wake_.notify_all();
    WakeSource();
    std::unique_lock lock(mutex_);
    handoffDone_.wait(lock, [&] { return *finished || stopped_ || leave; });
    // Reached with neither flag set only when `leave` ended the first wait, so the plain
    // InvokeSync never uses its zero grace.
    if (!*finished && !stopped_) handoffDone_.wait_for(lock, grace, [&] { return *finished || stopped_; });
    return *finished ? Invoked::Ran : stopped_ ? Invoked::Stopped : Invoked::Left;
}

void RunLoop::WakeInvokers() {
    // Taking the lock orders the caller's `leave` before a waiter's look at it.
    { std::lock_guard lock(mutex_); }
    handoffDone_.notify_all();
}

RunLoop::TimerId RunLoop::AddTimer(Duration interval, bool repeats, Step fire) {
    if (repeats && interval <= Duration::zero())
        throw std::invalid_argument("repeating timer needs a positive interval");
    std::lock_guard lock(mutex_);
    // Ids start at 1 and only grow, so the map's order is the order of creation.
    TimerId id = ++nextTimer_;
    timers_.emplace(id, Timer{clock_.Now() + interval, interval, repeats, std::move(fire)});
    wake_.notify_all();
    // The timer is added on the main thread, which is not waiting now: no source to wake.
    return id;
}

void RunLoop::CancelTimer(TimerId id) {
    std::lock_guard lock(mutex_);
    timers_.erase(id);
}

bool RunLoop::HasTimer(TimerId id) const {
    std::lock_guard lock(mutex_);
    return timers_.count(id) != 0;
}

std::size_t RunLoop::TimerCount() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

bool RunLoop::RunOnePosted() {
    Step step;
    {
        std::lock_guard lock(mutex_);
        if (posted_.empty()) return false;
        step = std::move(posted_.front());
        posted_.pop_front();
    }
    // Run outside the lock: the step may post, add timers or stop the loop, all of which take
    // mutex_.
    step();
    return true;
}

// Fires the earliest timer due at or before now; ties fire in creation order.
bool RunLoop::FireOneDueTimer(TimePoint now) {
    Step fire;
    {
        std::lock_guard lock(mutex_);
        auto earliest = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            // The strict comparison keeps the lower id when two timers are due at the same time.
            if (it->second.due <= now && (earliest == timers_.end() || it->second.due < earliest->second.due))
                earliest = it;
        }
        if (earliest == timers_.end()) return false;
        // Copied, as a repeating timer needs its callback again and the callback may cancel its
        // own timer while it runs.
        fire = earliest->second.fire;
        if (earliest->second.repeats) {
            // Counted from the last due time, not from now, so no firing is skipped: a 10 ms timer
            // due at 100 and served at 135 fires for 100, 110, 120 and 130, then is due at 140.
            earliest->second.due += earliest->second.interval;
        } else {
            timers_.erase(earliest);
        }
    }
    fire();
    return true;
}

void RunLoop::RunPending() {
    // An engine that always has something ready must not keep this call from returning.
    constexpr int maxSourceBatches = 256;
    const auto source = CurrentSource();
    int sourceBatches = 0;
    for (;;) {
        // Each round starts over with posted steps, so they go before timers, and the source gets
        // a turn only when neither has work.
        bool did = RunOnePosted();
        if (!did) did = FireOneDueTimer(clock_.Now());
        if (!did && source && sourceBatches < maxSourceBatches) {
            ++sourceBatches;
            did = source->Dispatch();
        }
        if (!did) return;
    }
}

void RunLoop::WaitForWork(TimePoint realDeadline) {
    std::unique_lock lock(mutex_);
    if (!posted_.empty() || stopped_) return;
    TimePoint until = realDeadline;
    if (!clock_.IsVirtual()) {
        // Timers are due on the clock, which may run ahead of the system's time.
        const auto ahead = clock_.Now() - std::chrono::system_clock::now();
        // With the clock 60 s ahead, a timer due at 12:01:30 ends the wait at 12:00:30 system
        // time.
        for (const auto& [id, timer] : timers_) until = std::min(until, timer.due - ahead);
    }
    if (auto source = source_) {
        // A Post after this point wakes the source, so nothing is missed.
        lock.unlock();
        source->Wait(until);
        return;
    }
    wake_.wait_until(lock, until, [&] { return !posted_.empty() || stopped_; });
}

bool RunLoop::RunUntil(const std::function<bool()>& done, Duration realTimeout) {
    const TimePoint deadline = std::chrono::system_clock::now() + realTimeout;
    for (;;) {
        RunPending();
        if (done()) return true;
        const auto now = std::chrono::system_clock::now();
        // Asked once more at the end, as the condition may have come true since the last look.
        if (Stopped() || now >= deadline) return done();
        // The condition may be changed by another thread without posting: look again soon.
        WaitForWork(std::min(deadline, now + std::chrono::milliseconds(5)));
    }
}

void RunLoop::Run() {
    while (!Stopped()) {
        RunPending();
        // The hour is only an upper limit: timers, Post and Stop end the wait sooner, and a wait
        // that runs out just starts another round.
        WaitForWork(std::chrono::system_clock::now() + std::chrono::hours(1));
    }
}

void RunLoop::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        posted_.clear();
    }
    wake_.notify_all();
    // Dropped steps will never signal their callers, so those are woken here and see stopped_.
    handoffDone_.notify_all();
    WakeSource();
}

bool RunLoop::Stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

void RunLoop::Advance(Duration by) {
    auto* virtualClock = dynamic_cast<VirtualClock*>(&clock_);
    auto* realClock = dynamic_cast<RealClock*>(&clock_);
    if (virtualClock == nullptr && realClock == nullptr)
        throw std::logic_error("Advance needs a clock it can move");
    auto moveTo = [&](TimePoint next) {
        if (virtualClock != nullptr) {
            virtualClock->Set(next);
        } else {
            realClock->SkipAhead(next - realClock->Now());
        }
    };
    const TimePoint target = clock_.Now() + by;
    RunPending();
    for (;;) {
        TimePoint next = target;
        {
            std::lock_guard lock(mutex_);
            for (const auto& [id, timer] : timers_) next = std::min(next, timer.due);
        }
        // An overdue timer gives a `next` before the present; it fires without the clock being set
        // back.
        if (next > clock_.Now()) moveTo(next);
        bool fired = FireOneDueTimer(next);
        RunPending();
        // Advancing 100 ms with a 40 ms repeating timer just added stops at 40, 80 and 100; the
        // last stop fires nothing and ends the loop.
        if (!fired && next >= target) break;
    }
}

}  // namespace platform
