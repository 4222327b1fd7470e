#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/backoffice/SoapRequest.h"

namespace host {

// Names on the wire that the company's servers use; the client's tables default to them.
namespace wire {

inline constexpr std::string_view SoapEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr std::string_view SchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view ServiceNamespace = "http://tempuri.org/";
inline constexpr std::string_view HrServiceActionPrefix = "http://tempuri.org/IHrService/";
inline constexpr std::string_view DirectoryActionPrefix = "http://tempuri.org/";
inline constexpr std::string_view HrServicePath = "/HrService.svc";
inline constexpr std::string_view DirectoryPath = "/Directory.asmx";
inline constexpr std::string_view WebPath = "/web/";

// Server codes that replies carry.
inline constexpr std::string_view DeviceBindingStatus = "UNBOUND";
inline constexpr std::string_view BindingInputMode = "1";
inline constexpr std::string_view BindingPlainMode = "0";
inline constexpr std::string_view PunchSuccessReply = "SUCCESS";
inline constexpr std::string_view ForceUpdateValue = "1";
inline constexpr std::string_view NoForceUpdateValue = "0";
inline constexpr std::string_view VersionPrefix = "iOS/";
inline constexpr std::string_view DirectoryRequestTag = "IOS";

}  // namespace wire

// Namespace and SOAP action prefix of one service; a deployment may change both, and a
// test of that runs the server with the same values.
struct ServiceWire {
    std::string serviceNamespace;
    std::string actionPrefix;  // SOAPAction = actionPrefix + operation

    static ServiceWire Defaults(SoapService service);
};

enum class ResultKind { Text, Boolean, None };

struct OperationInfo {
    std::string_view name;
    std::vector<std::string_view> parameters;  // in contract order
    ResultKind result = ResultKind::Text;
};

// The operations a service knows, in contract order.
const std::vector<OperationInfo>& Operations(SoapService service);
// The operation of that name, or null when the service has none.
const OperationInfo* FindOperation(SoapService service, std::string_view name);

}  // namespace host
