#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testsupport {

// What the server received.
struct RecordedRequest {
    std::string Method;
    std::string Path;
    std::string ContentType;
    std::string SoapAction;  // as sent, quotes included
    std::string Body;
    std::map<std::string, std::string> Headers;
    int RemotePort = 0;  // tells connections apart
};

// What it answers.
struct CannedReply {
    CannedReply() = default;
    CannedReply(int status, std::string body, std::string contentType = "text/xml; charset=utf-8",
                std::size_t chunkedFillerBytes = 0,
                std::vector<std::pair<std::string, std::string>> headers = {})
        : Status(status),
          Body(std::move(body)),
          ContentType(std::move(contentType)),
          ChunkedFillerBytes(chunkedFillerBytes),
          Headers(std::move(headers)) {}

    int Status = 200;
    std::string Body;
    std::string ContentType = "text/xml; charset=utf-8";
    // Streams this many bytes of filler after Body, chunked (no Content-Length).
    std::size_t ChunkedFillerBytes = 0;
    std::vector<std::pair<std::string, std::string>> Headers;
};

// A per-test HTTP server on 127.0.0.1 with an OS-chosen port (cpp-httplib, TCP_NODELAY).
// It records every request and answers with the responder's reply. Requests can be held
// back until the test releases them (for time-outs and outstanding calls).
class LoopbackServer {
  public:
    using Responder = std::function<CannedReply(const RecordedRequest&)>;

    // threads: how many requests the server handles at once. idleTimeout: how long a
    // connection may stay silent (the end of the server waits for silent ones).
    explicit LoopbackServer(std::size_t threads = 8,
                            std::chrono::milliseconds idleTimeout = std::chrono::seconds(5));
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/service") const;

    void SetResponder(Responder responder);
    void ReplyWith(CannedReply reply);

    // While held, requests are recorded but their replies wait for Release (or the end).
    void HoldReplies(bool hold);
    void Release();

    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount() const;
    // Waits (real time, bounded) until count requests have arrived.
    bool WaitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

  private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Responder responder_;
    std::vector<RecordedRequest> requests_;
    bool hold_ = false;
    std::size_t releaseGeneration_ = 0;
    bool stopping_ = false;
};

}  // namespace testsupport
