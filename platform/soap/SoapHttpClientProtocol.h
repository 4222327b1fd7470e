#pragma once

#include <any>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "platform/soap/AsyncDelegates.h"
#include "platform/soap/ContractDescription.h"
#include "platform/soap/CookieContainer.h"
#include "platform/soap/SoapEngine.h"

namespace platform {

// The HTTP client protocol base for services called by method name at a settable Url.
// Invoke does its exchange on the calling thread, with a bounded time-out; the begin/end and
// event-based forms go through the facility's I/O thread and complete on a worker (those
// need the client to be held by a std::shared_ptr).
class SoapHttpClientProtocol : public std::enable_shared_from_this<SoapHttpClientProtocol> {
  public:
    static constexpr std::chrono::milliseconds DefaultTimeout{20'000};
    static constexpr std::chrono::milliseconds DefaultConnectTimeout{15'000};
    static constexpr std::size_t DefaultMaxReplySize = 64u * 1024u * 1024u;

    virtual ~SoapHttpClientProtocol();
    SoapHttpClientProtocol(const SoapHttpClientProtocol&) = delete;
    SoapHttpClientProtocol& operator=(const SoapHttpClientProtocol&) = delete;

    std::string Url() const;
    void SetUrl(const std::string& url);
    // The whole exchange, connect included.
    std::chrono::milliseconds Timeout() const;
    void SetTimeout(std::chrono::milliseconds timeout);
    // None by default: no cookies sent or kept.
    std::shared_ptr<platform::CookieContainer> CookieContainer() const;
    void SetCookieContainer(std::shared_ptr<platform::CookieContainer> container);

  protected:
    explicit SoapHttpClientProtocol(std::shared_ptr<const ContractDescription> contract);

    // Blocks until the reply or a failure; returns the results (one element, the result).
    ObjectArray Invoke(const std::string& methodName, const ObjectArray& parameters);
    std::shared_ptr<IAsyncResult> BeginInvoke(const std::string& methodName, const ObjectArray& parameters,
                                              const AsyncCallback& callback, const std::any& asyncState);
    ObjectArray EndInvoke(const std::shared_ptr<IAsyncResult>& asyncResult);
    // Completes with the record (results, error, cancelled, caller state) on a worker.
    void InvokeAsync(const std::string& methodName, const ObjectArray& parameters,
                     const OperationCompletedCallback& callback, const std::any& userState);

  private:
    struct Settings;
    Settings Snapshot() const;

    std::shared_ptr<const ContractDescription> contract_;
    std::shared_ptr<SoapEngine> engine_;

    mutable std::mutex mutex_;
    std::string url_;
    std::chrono::milliseconds timeout_ = DefaultTimeout;
    std::shared_ptr<platform::CookieContainer> cookies_;

    // The synchronous path's handle keeps its connection for the next call.
    std::mutex syncMutex_;
    void* easy_ = nullptr;
};

}  // namespace platform
