#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/soap/CookieContainer.h"
#include "platform/soap/HttpExchange.h"
#include "platform/soap/OperationDescription.h"
#include "platform/soap/SoapValue.h"

namespace platform {

// The limits of one exchange.
struct SoapCallLimits {
    std::chrono::milliseconds ConnectTimeout{15'000};
    std::chrono::milliseconds TotalTimeout{60'000};
    std::size_t MaxReplySize = 64u * 1024u * 1024u;
};

// One request-reply exchange of an operation: the HTTP request it sends and how its reply
// becomes the operation's result.
class SoapCall {
  public:
    // Throws std::invalid_argument for a wrong argument count or a text XML cannot carry.
    // The arguments are handed over (SoapEnvelope::BuildRequestParts). Like ReadResponse, it
    // writes the console line of a call that fails (ServiceCallLog).
    static HttpRequest MakeRequest(const std::string& url, const std::string& ns,
                                   const OperationDescription& op, ObjectArray arguments,
                                   const SoapCallLimits& limits, std::shared_ptr<CookieContainer> cookies);
    // Rethrows the transport failure, or reads the reply (SoapEnvelope::ReadReply).
    static SoapValue ReadResponse(const std::string& ns, const OperationDescription& op,
                                  HttpResponse response);
    // A call that fails before any exchange: the console line is written, the error returned.
    static std::exception_ptr Failed(const std::string& operation, std::exception_ptr error);
    // The failure of every call to an address that is not absolute http or https.
    static std::exception_ptr InvalidAddressError(const std::string& address);
    // Runs the exchange on the calling thread with a reusable easy handle. Once `abandon` holds
    // (asked at least once a second) the exchange ends as Aborted.
    static HttpResponse Perform(void* easyHandle, HttpRequest request,
                                const std::function<bool()>& abandon = nullptr);
};

}  // namespace platform
