#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "platform/soap/HttpTransport.h"
#include "platform/soap/WorkerPool.h"

namespace platform {

// The machinery behind asynchronous calls: one I/O thread and the completion workers.
// Clients share it; the environment's SoapRuntime shuts it down when the platform ends.
class SoapEngine {
  public:
    static constexpr std::size_t DefaultMaxWorkers = 8;

    explicit SoapEngine(std::size_t maxWorkers = DefaultMaxWorkers);
    ~SoapEngine();
    SoapEngine(const SoapEngine&) = delete;
    SoapEngine& operator=(const SoapEngine&) = delete;

    // done runs on a worker.
    void Submit(HttpRequest request, HttpTransport::Completion done);
    // Runs a step on a worker (inline once shut down).
    void Post(std::function<void()> step);

    // Outstanding exchanges end as aborted, their completions run, then the threads end.
    void Shutdown();
    bool IsShutDown() const { return shutDown_.load(); }

    bool IsIoThread() const { return transport_.IsIoThread(); }
    bool IsWorkerThread() const { return workers_.IsWorkerThread(); }
    std::size_t PeakWorkerCount() const { return workers_.PeakThreadCount(); }

    // Makes curl ready for threads; safe to call any number of times from anywhere.
    static void GlobalInit();

  private:
    WorkerPool workers_;
    HttpTransport transport_;
    std::atomic<bool> shutDown_{false};
};

}  // namespace platform
