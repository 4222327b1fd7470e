/*
 * Names the services and looks up request parameters by exact, case-sensitive name.
 */
#include "host/backoffice/SoapRequest.h"

namespace host {

std::string_view ServiceName(SoapService service) {
    return service == SoapService::Directory ? "Directory" : "HrService";
}

// With duplicates the first one sent wins. The pointer refers into `parameters` and is invalid
// once that vector changes.
const SoapParameter* SoapRequest::Find(std::string_view name) const {
    for (const auto& parameter : parameters) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

std::string SoapRequest::Value(std::string_view name) const {
    const auto* parameter = Find(name);
    return parameter != nullptr ? parameter->value : std::string();
}

}  // namespace host
