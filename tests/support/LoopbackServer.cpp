/*
 * Runs an HTTP server on a background thread and turns each GET or POST into a recorded request
 * followed by a scripted reply. The handler, on a pool thread, stores the request, wakes the
 * waiters, blocks while replies are held, then calls the responder outside the lock. One mutex
 * guards the request list, the responder, the hold flag and the release counter. One condition
 * variable serves both held handlers and a test waiting for arrivals, so every change is announced
 * to all waiters.
 */
#include "tests/support/LoopbackServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

namespace testsupport {

LoopbackServer::LoopbackServer(std::size_t threads, std::chrono::milliseconds idleTimeout)
    : server_(std::make_unique<httplib::Server>()) {
    // The library takes ownership of the returned pool. A held request keeps its thread, so with 8
    // threads a ninth request is not recorded until one is let go.
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    responder_ = [](const RecordedRequest&) { return CannedReply{}; };
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_max_count(100000);
    server_->set_read_timeout(std::chrono::duration_cast<std::chrono::microseconds>(idleTimeout));
    // This setting takes whole seconds and the cast cuts down: 1500 ms gives 1, and 300 ms would
    // give 0 but for the lower bound.
    server_->set_keep_alive_timeout(std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(idleTimeout).count()));
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest recorded;
        recorded.Method = req.method;
        recorded.Path = req.path;
        recorded.ContentType = req.get_header_value("Content-Type");
        recorded.SoapAction = req.get_header_value("SOAPAction");
        recorded.Body = req.body;
        recorded.RemotePort = req.remote_port;
        for (const auto& [name, value] : req.headers) recorded.Headers[name] = value;
        Responder responder;
        {
            std::unique_lock lock(mutex_);
            requests_.push_back(recorded);
            changed_.notify_all();
            // Read under the same lock as the recording, so a Release made after the test has seen
            // this request changes the number and lets it go.
            const std::size_t generation = releaseGeneration_;
            changed_.wait(lock, [&] { return !hold_ || stopping_ || releaseGeneration_ != generation; });
            // Read after the wait, so a responder set while the request was held decides its
            // reply. The copy runs unlocked, possibly on several threads at once.
            responder = responder_;
        }
        CannedReply reply = responder(recorded);
        res.status = reply.Status;
        for (const auto& [name, value] : reply.Headers) res.set_header(name, value);
        if (reply.ChunkedFillerBytes == 0) {
            res.set_content(reply.Body, reply.ContentType.c_str());
            return;
        }
        // The provider runs after this handler has returned, so what is left to send lives on the
        // heap, shared by all copies of the lambda.
        auto head = std::make_shared<std::string>(reply.Body);
        auto left = std::make_shared<std::size_t>(reply.ChunkedFillerBytes);
        res.set_chunked_content_provider(reply.ContentType.c_str(),
                                         [head, left](std::size_t, httplib::DataSink& sink) {
                                             if (!head->empty()) {
                                                 sink.write(head->data(), head->size());
                                                 head->clear();
                                                 return true;
                                             }
                                             if (*left == 0) {
                                                 sink.done();
                                                 return true;
                                             }
                                             static const std::string filler(64 * 1024, ' ');
                                             // For 100000 filler bytes the calls send 65536, then
                                             // 34464, then end the stream.
                                             std::size_t n = std::min(*left, filler.size());
                                             *left -= n;
                                             return sink.write(filler.data(), n);
                                         });
    };
    server_->Post(".*", handle);
    server_->Get(".*", handle);
    // The library listens with a backlog of 5: many calls connecting at once would see their
    // connections dropped and retried for seconds. Keep the socket to listen again, wider.
    int listening = -1;
    server_->set_socket_options([&listening](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        listening = sock;
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the loopback server could not bind");
    if (listening >= 0) ::listen(listening, SOMAXCONN);
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        // Lets the constructor's wait end even when listening fails at once.
        listenEnded_ = true;
    });
    // stop() only takes effect once the accept loop runs: a server stopped before that would
    // never stop, and its destructor would wait for it forever.
    while (!server_->is_running() && !listenEnded_) std::this_thread::yield();
}

// Held handlers must be let go first: the listening thread waits for its pool, so joining it with
// a handler still blocked would hang.
LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    thread_.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::SetResponder(Responder responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

void LoopbackServer::ReplyWith(CannedReply reply) {
    SetResponder([reply](const RecordedRequest&) { return reply; });
}

void LoopbackServer::HoldReplies(bool hold) {
    {
        std::lock_guard lock(mutex_);
        hold_ = hold;
    }
    changed_.notify_all();
}

void LoopbackServer::Release() {
    {
        std::lock_guard lock(mutex_);
        // A counter, not a flag: handlers waiting now see it change, while requests arriving later
        // read the new value and are held again.
        ++releaseGeneration_;
    }
    changed_.notify_all();
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

// Counts requests since construction, as the list is not emptied; returns false when the time runs
// out first.
bool LoopbackServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

}  // namespace testsupport
