/*
 * Describes both SOAP services as data: the default namespace and action prefix of each, and its
 * operations with their parameter names and result kind. FindOperation searches the table that
 * Operations returns for the service.
 */
#include "host/backoffice/WireNames.h"

namespace host {

// Both services share one namespace and differ in the action prefix.
ServiceWire ServiceWire::Defaults(SoapService service) {
    if (service == SoapService::Directory) {
        return {std::string(wire::ServiceNamespace), std::string(wire::DirectoryActionPrefix)};
    }
    return {std::string(wire::ServiceNamespace), std::string(wire::HrServiceActionPrefix)};
}

const std::vector<OperationInfo>& Operations(SoapService service) {
    // Built on the first call, which C++ makes thread-safe, and kept until the program ends, so
    // references and pointers into it stay valid. RequestLog.cpp spells out Login, ResetPassword
    // and their password parameters to mask them; a rename here has to be repeated there.
    static const std::vector<OperationInfo> hrService = {
        {"GetAppVersion", {}, ResultKind::Text},
        {"Login",
         {"userName", "password", "deviceId", "deviceIdAgain", "deviceModel", "systemVersion", "appVersion"},
         ResultKind::Text},
        {"ApplyDeviceBinding",
         {"userKey", "deviceId", "deviceIdAgain", "deviceModel", "systemVersion", "bindingText"},
         ResultKind::Boolean},
        {"CanResetPassword", {"deviceId", "deviceIdAgain", "userName"}, ResultKind::Boolean},
        {"ResetPassword", {"deviceId", "deviceIdAgain", "newPassword", "userName"}, ResultKind::Boolean},
        {"GetShiftSchedule", {"userKey"}, ResultKind::Text},
        {"Operation7", {"arg1", "arg2", "arg3"}, ResultKind::None},
        {"SubmitPunch", {"userKey", "code1", "code2", "longitude", "latitude"}, ResultKind::Text},
        {"GetPicture", {"attachmentName"}, ResultKind::Text},
        {"UploadPicture",
         {"userKey", "attachmentName", "pictureId", "fileName", "pictureData"},
         ResultKind::Boolean},
        {"UploadHeadImage", {"personId", "imageData"}, ResultKind::Boolean},
        {"GetHeadImage", {"personId"}, ResultKind::Text},
    };
    static const std::vector<OperationInfo> directory = {
        {"DirectoryOperation1", {"arg1", "arg2"}, ResultKind::Text},
        {"DirectoryOperation2", {"arg1", "arg2"}, ResultKind::Text},
        {"GetServiceInfo", {"serviceCode", "requestTag"}, ResultKind::Text},
    };
    return service == SoapService::Directory ? directory : hrService;
}

// The search stays within one service: "Login" is found for HrService but gives null for
// Directory.
const OperationInfo* FindOperation(SoapService service, std::string_view name) {
    for (const auto& operation : Operations(service)) {
        if (operation.name == name) return &operation;
    }
    return nullptr;
}

}  // namespace host
