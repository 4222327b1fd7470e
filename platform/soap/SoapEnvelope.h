#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/soap/OperationDescription.h"
#include "platform/soap/SoapValue.h"

namespace platform {

// SOAP 1.1 envelopes, built and read with pugixml.
class SoapEnvelope {
  public:
    static constexpr const char* EnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
    static constexpr const char* InstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

    // The request: <operation xmlns="ns"> with one child per parameter, in order; an absent
    // value is sent with xsi:nil="true"; a carriage return in a text as "&#13;". Throws
    // std::invalid_argument when the argument count does not match the operation, or when a
    // text holds a character XML 1.0 cannot carry (a C0 control other than tab, line feed
    // and carriage return, U+FFFE, U+FFFF) or is not UTF-8. Each text is let go as soon as the
    // document holds it, so that a large one (a picture as base-64) is held at most twice
    // while the request is built: in the document and in the request's text.
    static std::string BuildRequest(const std::string& ns, const OperationDescription& operation,
                                    ObjectArray arguments);

    // What of a text XML 1.0 cannot carry, as BuildRequest names it ("the character U+0001,
    // which XML 1.0 cannot carry, at byte 3"); nothing when the text can be sent.
    static std::optional<std::string> UnsendablePart(std::string_view text);

    // Reads the reply of one exchange into the operation's result, or throws
    // CommunicationException (fault, HTTP status, malformed, missing or mistyped result).
    static SoapValue ReadReply(const std::string& ns, const OperationDescription& operation, long httpStatus,
                               const std::string& body);

    // A fault envelope, as a server would send it (for loopback servers and tests).
    static std::string BuildFault(const std::string& faultCode, const std::string& faultString);
};

}  // namespace platform
