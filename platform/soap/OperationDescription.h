#pragma once

#include <string>
#include <vector>

namespace platform {

enum class SoapResultKind {
    None,     // the response element is empty
    Text,     // xsd:string, xsi:nil reads as absent
    Boolean,  // xsd:boolean
};

// How one operation looks on the wire (document/literal wrapped).
struct OperationDescription {
    std::string Name;                         // the operation name constant; the request element
    std::string Action;                       // SOAPAction, sent quoted
    std::vector<std::string> ParameterNames;  // child elements of the request, in order
    std::string ResponseElement;              // usually Name + "Response"
    std::string ResultElement;                // usually Name + "Result"
    SoapResultKind ResultKind = SoapResultKind::Text;
};

}  // namespace platform
