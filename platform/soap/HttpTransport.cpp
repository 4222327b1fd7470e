/*
 * Submit queues a transfer under mutex_, and the thread in Run moves it to the multi handle,
 * drives it and posts its outcome to the workers. Only that thread touches active_, spare_ and the
 * easy handles, so these need no lock. hasPending_ lets the loop look for work or a stop without
 * locking on each pass. Every transfer leaves through Deliver, whether finished, refused or
 * aborted, and the worker pool must outlive this object.
 */
#include "platform/soap/HttpTransport.h"

#include <algorithm>

#include "platform/soap/CommunicationException.h"

namespace platform {

HttpTransport::HttpTransport(WorkerPool& workers) : workers_(workers) {
    multi_ = curl_multi_init();
    // Started in the body, not the initializer list: mutex_, pending_ and the flags are declared
    // after thread_ and must exist before Run uses them.
    thread_ = std::thread([this] { Run(); });
    threadId_ = thread_.get_id();
}

HttpTransport::~HttpTransport() {
    // Joins first, because Run uses multi_ until it returns and detaches its easy handles on the
    // way out.
    Shutdown();
    curl_multi_cleanup(multi_);
}

HttpResponse HttpTransport::Aborted() {
    HttpResponse response;
    response.Error = std::make_exception_ptr(CommunicationException(
        CommunicationErrorKind::Aborted, "The call was aborted because the service facility shut down"));
    return response;
}

void HttpTransport::Submit(HttpRequest request, Completion done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->exchange = std::make_unique<HttpExchange>(std::move(request));
    transfer->done = std::move(done);
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            pending_.push_back(std::move(transfer));
            hasPending_.store(true);
            // hasPending_ is set before spinning_ is read, while Run clears spinning_ before it
            // reads hasPending_. Whatever the timing, one side sees the other's change.
            if (!spinning_.load()) curl_multi_wakeup(multi_);
            return;
        }
    }
    Deliver(std::move(transfer->done), Aborted());
}

void HttpTransport::Deliver(Completion done, HttpResponse response) {
    workers_.Post(
        [done = std::move(done), response = std::move(response)]() mutable { done(std::move(response)); });
}

bool HttpTransport::IsIoThread() const {
    return std::this_thread::get_id() == threadId_;
}

CURL* HttpTransport::TakeEasy() {
    if (spare_.empty()) return curl_easy_init();
    CURL* easy = spare_.back();
    spare_.pop_back();
    // A spare handle still holds pointers into its last exchange, which may be destroyed by now.
    curl_easy_reset(easy);
    return easy;
}

void HttpTransport::Start(std::unique_ptr<Transfer> transfer) {
    transfer->easy = TakeEasy();
    transfer->exchange->Configure(transfer->easy);
    curl_easy_setopt(transfer->easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
        Deliver(std::move(transfer->done), transfer->exchange->Finish(transfer->easy, CURLE_FAILED_INIT));
        spare_.push_back(transfer->easy);
        return;
    }
    active_.push_back(std::move(transfer));
}

void HttpTransport::Finish(CURL* easy, CURLcode code) {
    curl_multi_remove_handle(multi_, easy);
    auto it = std::find_if(active_.begin(), active_.end(), [easy](const auto& t) { return t->easy == easy; });
    if (it == active_.end()) return;
    auto transfer = std::move(*it);
    active_.erase(it);
    // Reads the status from the handle, so it comes before the handle joins the spares.
    HttpResponse response = transfer->exchange->Finish(easy, code);
    spare_.push_back(easy);
    Deliver(std::move(transfer->done), std::move(response));
}

void HttpTransport::Run() {
    auto lastActivity = std::chrono::steady_clock::now();
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> arrived;
        if (hasPending_.load()) {
            std::lock_guard lock(mutex_);
            // Leaves pending_ untouched; the code after the loop aborts what is still queued.
            if (stopping_) break;
            arrived.swap(pending_);
            hasPending_.store(false);
        }
        bool active = !arrived.empty();
        for (auto& transfer : arrived) Start(std::move(transfer));

        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                // Removing the handle invalidates message, so Finish gets the handle and the code
                // by value.
                Finish(message->easy_handle, message->data.result);
                active = true;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (active) lastActivity = now;
        // Right after activity the next event is usually microseconds away on a fast network:
        // look again at once instead of paying for a sleep and a wake-up.
        if (now - lastActivity < SpinWindow) {
            spinning_.store(true);
            curl_multi_poll(multi_, nullptr, 0, 0, nullptr);
            continue;
        }
        // Submit skips the wake-up while this thread spins; look once more after saying it no
        // longer does, so that nothing submitted in between waits for the poll's time-out.
        spinning_.store(false);
        if (hasPending_.load()) continue;
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }

    std::vector<std::unique_ptr<Transfer>> left;
    {
        // stopping_ was set under this mutex, so Submit adds nothing after the swap and no
        // completion is lost.
        std::lock_guard lock(mutex_);
        left.swap(pending_);
    }
    for (auto& transfer : active_) {
        curl_multi_remove_handle(multi_, transfer->easy);
        spare_.push_back(transfer->easy);
        left.push_back(std::move(transfer));
    }
    active_.clear();
    for (auto& transfer : left) Deliver(std::move(transfer->done), Aborted());
    for (CURL* easy : spare_) curl_easy_cleanup(easy);
    spare_.clear();
}

void HttpTransport::Shutdown() {
    // A second call, such as the destructor's after an explicit Shutdown, does nothing, and a
    // concurrent one waits for the join. It must not run on the I/O thread, which cannot join
    // itself.
    std::call_once(shutdown_, [this] {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            hasPending_.store(true);
            curl_multi_wakeup(multi_);
        }
        thread_.join();
    });
}

}  // namespace platform
