#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// The threads that raise completions. It starts with none, adds a thread only when work
// arrives and every thread it has is busy (a handler waiting on the main thread keeps its
// worker), and never goes beyond its maximum: then work queues until a worker is free.
class WorkerPool {
  public:
    explicit WorkerPool(std::size_t maxThreads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // After Shutdown the task runs at once on the calling thread.
    void Post(std::function<void()> task);

    // Runs what is queued, then ends the workers. A worker that shuts its own pool down is
    // left to finish by itself.
    void Shutdown();

    bool IsWorkerThread() const;

    // How long an idle worker keeps looking for work before it sleeps.
    static constexpr std::chrono::microseconds SpinWindow{500};
    std::size_t ThreadCount() const;
    std::size_t PeakThreadCount() const;

  private:
    // Shared with the threads, so that a worker left to finish by itself never touches a
    // pool that is gone.
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> tasks;
        std::vector<std::thread> threads;
        std::size_t running = 0;
        std::size_t sleeping = 0;
        std::atomic<std::size_t> queued{0};  // tasks.size(), for spinning without the lock
        std::atomic<bool> stopRequested{false};
        std::size_t peak = 0;
        bool stopping = false;
    };
    static void Work(const std::shared_ptr<State>& state);

    const std::size_t maxThreads_;
    std::shared_ptr<State> state_;
};

}  // namespace platform
