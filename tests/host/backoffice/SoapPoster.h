#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/backoffice/SoapRequest.h"

namespace backofficetest {

// What the server answered, with the reply envelope read back.
struct PostedReply {
    int status = 0;
    std::string contentType;
    std::string body;

    std::string responseElement;    // local name of the Body's first element
    std::string responseNamespace;  // its xmlns
    bool hasResult = false;         // the response holds <opResult>
    bool nil = false;               // the result carries xsi:nil="true"
    std::string result;             // the result's text
    std::string faultCode;
    std::string faultString;
};

// Parameters in order; nullopt is sent as xsi:nil.
using Parameters = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Posts SOAP 1.1 requests to the back office over real HTTP on 127.0.0.1.
class SoapPoster {
  public:
    explicit SoapPoster(int port) : port_(port) {}

    // A well-formed request with the service's default namespace and action.
    PostedReply Call(host::SoapService service, const std::string& operation, const Parameters& parameters);
    PostedReply Post(host::SoapService service, const std::string& body, const std::string& soapAction,
                     const std::string& contentType = "text/xml; charset=utf-8");

    static std::string Envelope(const std::string& serviceNamespace, const std::string& operation,
                                const Parameters& parameters);
    static std::string DefaultAction(host::SoapService service, const std::string& operation);

  private:
    int port_;
};

}  // namespace backofficetest
