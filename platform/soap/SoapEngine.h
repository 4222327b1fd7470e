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

    // Exchanges and worker steps whose completion has not yet returned: a caller that waits
    // for the client to settle waits until this is 0.
    std::size_t OutstandingCount() const { return outstanding_->load(); }

    // Makes curl ready for threads; safe to call any number of times from anywhere.
    static void GlobalInit();

  private:
    // Counts one piece of work until it has run or is dropped unrun.
    class OutstandingToken;

    // Shared with the tokens, which may outlive the engine on a worker left to finish.
    std::shared_ptr<std::atomic<std::size_t>> outstanding_ = std::make_shared<std::atomic<std::size_t>>(0);
    WorkerPool workers_;
    HttpTransport transport_;
    std::atomic<bool> shutDown_{false};
};

}  // namespace platform
