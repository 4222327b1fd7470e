#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // and carriage return, U+FFFE, U+FFFF) or is not UTF-8. The request whole, as one text.
    static std::string BuildRequest(const std::string& ns, const OperationDescription& operation,
                                    ObjectArray arguments);
    // The same request in parts to be sent one after another. A text of HandedOverBytes or
    // more that needs no escaping (a picture as base-64) is a part of its own, moved from the
    // arguments and never copied; every other text is let go as soon as the document holds
    // it. So a large text is held once while the request is built and sent.
    static std::vector<std::string> BuildRequestParts(const std::string& ns,
                                                      const OperationDescription& operation,
                                                      ObjectArray arguments);
    static constexpr std::size_t HandedOverBytes = 64 * 1024;

    // What of a text XML 1.0 cannot carry, as BuildRequest names it ("the character U+0001,
    // which XML 1.0 cannot carry, at byte 3"); nothing when the text can be sent.
    static std::optional<std::string> UnsendablePart(std::string_view text);

    // Reads the reply of one exchange into the operation's result, or throws
    // CommunicationException (fault, HTTP status, malformed, missing or mistyped result).
    // The body is read where it lies and a text result of one piece is cut out of it, so a
    // long reply is not held twice.
    static SoapValue ReadReply(const std::string& ns, const OperationDescription& operation, long httpStatus,
                               std::string body);

    // A fault envelope, as a server would send it (for loopback servers and tests).
    static std::string BuildFault(const std::string& faultCode, const std::string& faultString);
};

}  // namespace platform
