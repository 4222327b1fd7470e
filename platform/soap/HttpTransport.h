#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/soap/HttpExchange.h"
#include "platform/soap/WorkerPool.h"

namespace platform {

// One I/O thread drives every outstanding exchange through a curl multi handle, so an
// outstanding call costs a socket, not a thread. Connections are kept in the multi handle's
// cache and reused. Finished exchanges are handed to the worker pool: nothing a completion
// does can hold up the I/O thread.
class HttpTransport {
  public:
    using Completion = std::function<void(HttpResponse)>;

    explicit HttpTransport(WorkerPool& workers);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Starts an exchange; done runs later on a worker with the outcome. After Shutdown the
    // exchange ends at once as aborted.
    void Submit(HttpRequest request, Completion done);

    // Stops the I/O thread; exchanges still outstanding end as aborted.
    void Shutdown();

    bool IsIoThread() const;

    // How long the I/O thread keeps polling without sleeping after an exchange started or ended.
    static constexpr std::chrono::microseconds SpinWindow{500};

  private:
    struct Transfer {
        std::unique_ptr<HttpExchange> exchange;
        Completion done;
        CURL* easy = nullptr;
    };

    void Run();
    void Start(std::unique_ptr<Transfer> transfer);
    void Finish(CURL* easy, CURLcode code);
    void Deliver(Completion done, HttpResponse response);
    CURL* TakeEasy();
    static HttpResponse Aborted();

    WorkerPool& workers_;
    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::thread::id threadId_;

    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> pending_;  // submitted, not yet on the multi handle
    bool stopping_ = false;
    std::atomic<bool> hasPending_{false};  // pending_ has work, or stopping_ is set
    std::atomic<bool> spinning_{false};    // the I/O thread polls without sleeping
    std::once_flag shutdown_;

    // I/O thread only.
    std::vector<std::unique_ptr<Transfer>> active_;
    std::vector<CURL*> spare_;
};

}  // namespace platform
