#pragma once

#include <curl/curl.h>

#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/soap/CallsInFlight.h"
#include "platform/soap/CookieContainer.h"

namespace platform {

struct HttpRequest {
    std::string Operation;  // the operation's name, for what a wait or a failure says
    std::string Url;
    std::string SoapAction;  // sent quoted
    // The body, sent part after part: a large text stands as a part of its own, handed over
    // whole and never copied into the rest.
    std::vector<std::string> Body;
    std::chrono::milliseconds ConnectTimeout{15'000};
    std::chrono::milliseconds TotalTimeout{60'000};
    std::size_t MaxReplySize = 64u * 1024u * 1024u;
    std::shared_ptr<CookieContainer> Cookies;  // none: no cookies sent or kept
};

struct HttpResponse {
    long Status = 0;
    std::string Reason;
    std::string Body;
    std::exception_ptr Error;  // a transport failure (CommunicationException); then nothing was read
};

// One HTTP POST of a SOAP request on a curl easy handle, shared by the synchronous path
// (curl_easy_perform on the caller's thread) and the I/O thread's multi handle.
class HttpExchange {
  public:
    explicit HttpExchange(HttpRequest request);
    ~HttpExchange();
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    // Sets every option on a fresh (or reset) handle. The exchange must outlive the transfer.
    void Configure(CURL* easy);
    // Collects the outcome once the transfer has ended with code.
    HttpResponse Finish(CURL* easy, CURLcode code);

    const HttpRequest& Request() const { return request_; }

  private:
    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnRead(char* buffer, std::size_t size, std::size_t count, void* self);
    static int OnSeek(void* self, curl_off_t offset, int origin);

    HttpRequest request_;
    CallsInFlight::Entry inFlight_;
    curl_slist* headers_ = nullptr;
    std::size_t sent_ = 0;  // bytes of the request's body read out so far
    std::string body_;
    std::string reason_;
    bool tooLarge_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace platform
