#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include "host/backoffice/SoapRequest.h"

namespace host {

// What the server answers to one request. Tests return these from their hooks; the
// built-in data answers with them too.
struct SoapReply {
    enum class Kind {
        Default,     // whatever the server's data answers (a hook that only delays or watches)
        Text,        // <opResult>text</opResult>
        Boolean,     // <opResult>true|false</opResult>
        Nil,         // <opResult xsi:nil="true"/>
        Empty,       // <opResponse/> without a result, as for an operation that returns nothing
        Fault,       // a SOAP 1.1 fault with HTTP 500
        Raw,         // the body as given, sent with `status`, no envelope
        HttpStatus,  // a bare HTTP status with `text` as a plain body
    };

    Kind kind = Kind::Default;
    std::string text;
    bool boolean = false;
    int status = 200;
    std::chrono::milliseconds delay{0};  // real time waited before answering

    static SoapReply Default() { return {}; }
    static SoapReply Text(std::string text);
    static SoapReply Boolean(bool value);
    static SoapReply Nil();
    static SoapReply Empty();
    static SoapReply Fault(std::string faultString);
    static SoapReply Raw(std::string body, int status = 200);
    static SoapReply HttpStatus(int status, std::string body = {});

    // The same reply, answered after `wait` of real time.
    SoapReply After(std::chrono::milliseconds wait) &&;
};

// A test's stand-in for one operation. It runs on a server thread; an exception it throws
// becomes a SOAP fault.
using SoapHook = std::function<SoapReply(const SoapRequest&)>;

}  // namespace host

namespace host {

// A request the server cannot answer because the sender got it wrong (a missing
// parameter, an action that names another operation ...): answered as a Client fault.
class SoapClientError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace host
