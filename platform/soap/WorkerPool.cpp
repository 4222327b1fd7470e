/*
 * Runs posted tasks on threads that are started on demand. Post queues a task under the state's
 * mutex and either starts a thread or wakes a sleeping one; Work is the loop in which a thread
 * takes tasks in order and runs them unlocked. Shutdown sets the stop flags, and the workers leave
 * once the queue is empty.
 */
#include "platform/soap/WorkerPool.h"

#include <algorithm>

namespace platform {

WorkerPool::WorkerPool(std::size_t maxThreads)
    : maxThreads_(std::max<std::size_t>(1, maxThreads)), state_(std::make_shared<State>()) {}

WorkerPool::~WorkerPool() {
    Shutdown();
}

void WorkerPool::Post(std::function<void()> task) {
    {
        std::unique_lock lock(state_->mutex);
        if (!state_->stopping) {
            state_->tasks.push_back(std::move(task));
            state_->queued.store(state_->tasks.size());
            // Threads not running a task take queued work before they wait again.
            const std::size_t free = state_->threads.size() - state_->running;
            // With two threads and one running, one is free: a first queued task waits for it (1 >
            // 1 fails), a second one queued before the first is taken starts a third thread (2 >
            // 1).
            if (state_->tasks.size() > free && state_->threads.size() < maxThreads_) {
                state_->threads.emplace_back([state = state_] { Work(state); });
                state_->peak = std::max(state_->peak, state_->threads.size());
            } else if (state_->sleeping > 0) {
                lock.unlock();
                state_->wake.notify_one();
            }
            return;
        }
    }
    task();
}

void WorkerPool::Work(const std::shared_ptr<State>& state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        if (state->tasks.empty()) {
            // Checked only with the queue empty, so tasks queued before the stop still run.
            if (state->stopping) return;
            // Completions come in bursts: look for the next one a little before sleeping.
            lock.unlock();
            const auto until = std::chrono::steady_clock::now() + SpinWindow;
            while (state->queued.load() == 0 && !state->stopRequested.load() &&
                   std::chrono::steady_clock::now() < until) {
            }
            lock.lock();
            // The atomics read while spinning are only hints; the decision is made again under the
            // lock.
            if (!state->tasks.empty() || state->stopping) continue;
            ++state->sleeping;
            state->wake.wait(lock, [&] { return state->stopping || !state->tasks.empty(); });
            --state->sleeping;
            continue;
        }
        auto task = std::move(state->tasks.front());
        state->tasks.pop_front();
        state->queued.store(state->tasks.size());
        ++state->running;
        lock.unlock();
        // A task must not throw: an exception leaving a thread's function ends the program.
        task();
        task = nullptr;  // what the task held is released here, not under the lock
        lock.lock();
        --state->running;
    }
}

void WorkerPool::Shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->stopRequested.store(true);
        // Taken out so that joining happens without the mutex, which the workers need to finish. A
        // second Shutdown finds no threads.
        threads.swap(state_->threads);
    }
    state_->wake.notify_all();
    for (auto& thread : threads) {
        // A thread cannot join itself.
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }
}

bool WorkerPool::IsWorkerThread() const {
    std::lock_guard lock(state_->mutex);
    for (const auto& thread : state_->threads)
        if (thread.get_id() == std::this_thread::get_id()) return true;
    return false;
}

std::size_t WorkerPool::ThreadCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->threads.size();
}

std::size_t WorkerPool::PeakThreadCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->peak;
}

}  // namespace platform
