#pragma once

#include <chrono>
#include <cstddef>

namespace platform {

// The basic HTTP binding: SOAP 1.1 over plain HTTP(S). Its defaults are what every client
// gets unless someone changes them.
class BasicHttpBinding {
  public:
    static constexpr std::chrono::milliseconds DefaultOpenTimeout{15'000};
    static constexpr std::chrono::milliseconds DefaultSendTimeout{60'000};
    // Pictures travel as base-64 text, hence the generous limit.
    static constexpr std::size_t DefaultMaxReceivedMessageSize = 64u * 1024u * 1024u;

    // Connect time-out.
    std::chrono::milliseconds OpenTimeout() const { return openTimeout_; }
    void SetOpenTimeout(std::chrono::milliseconds value) { openTimeout_ = value; }
    // The whole exchange, connect included.
    std::chrono::milliseconds SendTimeout() const { return sendTimeout_; }
    void SetSendTimeout(std::chrono::milliseconds value) { sendTimeout_ = value; }
    std::size_t MaxReceivedMessageSize() const { return maxReceivedMessageSize_; }
    void SetMaxReceivedMessageSize(std::size_t value) { maxReceivedMessageSize_ = value; }
    // With cookies allowed, each client keeps a cookie container behind a manager.
    bool AllowCookies() const { return allowCookies_; }
    void SetAllowCookies(bool value) { allowCookies_ = value; }

  private:
    std::chrono::milliseconds openTimeout_ = DefaultOpenTimeout;
    std::chrono::milliseconds sendTimeout_ = DefaultSendTimeout;
    std::size_t maxReceivedMessageSize_ = DefaultMaxReceivedMessageSize;
    bool allowCookies_ = false;
};

}  // namespace platform
