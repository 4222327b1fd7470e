#pragma once

#include <string>
#include <string_view>

#include "host/backoffice/SoapReply.h"
#include "host/backoffice/SoapRequest.h"

namespace host {

// Reads SOAP 1.1 request envelopes and writes reply and fault envelopes, with pugixml.
// Elements are matched by local name, whatever prefix the sender chose.
class SoapEnvelope {
  public:
    enum class ReadResult {
        Ok,
        NotXml,        // the body is not well-formed XML
        NotEnvelope,   // well-formed, but no Envelope with a Body holding an operation element
        WrongVersion,  // an Envelope of another SOAP version
    };

    // Fills operation, operationNamespace and parameters of `request` from `body`.
    static ReadResult Read(const std::string& body, SoapRequest& request);

    // The reply envelope of `operation` in `serviceNamespace` for a Text, Boolean, Nil or
    // Empty reply.
    static std::string Reply(std::string_view serviceNamespace, std::string_view operation,
                             const SoapReply& reply);

    // A SOAP 1.1 fault; `code` is the local part of the fault code ("Client", "Server" ...).
    static std::string Fault(std::string_view code, std::string_view faultString);
};

}  // namespace host
