#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The two SOAP services the back office answers on one port.
enum class SoapService { Directory, HrService };

std::string_view ServiceName(SoapService service);

struct SoapParameter {
    std::string name;   // local name of the parameter element
    std::string value;  // its text; empty when nil
    bool nil = false;   // sent with xsi:nil="true"
};

// One request as the server received it, kept so tests can assert on exactly what was sent.
struct SoapRequest {
    SoapService service = SoapService::HrService;
    std::chrono::system_clock::time_point time;
    std::string soapAction;   // the SOAPAction header as received, quotes included
    std::string contentType;  // the Content-Type header as received
    std::string body;         // the raw request body

    // Filled when the body is a readable SOAP envelope.
    std::string operation;                  // local name of the body's first element
    std::string operationNamespace;         // namespace URI of that element
    std::string actionOperation;            // the operation the SOAPAction header names
    std::vector<SoapParameter> parameters;  // in the order they were sent

    // The parameter of that name, or null.
    const SoapParameter* Find(std::string_view name) const;
    // Its value; empty when absent or nil.
    std::string Value(std::string_view name) const;
};

}  // namespace host
