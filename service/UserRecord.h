#pragma once

#include <optional>
#include <string>
#include <vector>

#include "service/FunctionEntry.h"
#include "service/UserProfileRecord.h"

namespace hr {

// The reply of Login.
struct UserRecord {
    bool Success = false;
    std::optional<std::string> Status;       // DeviceBindingStatus, or the failure text
    std::optional<std::string> BindingMode;  // BindingInputMode: the binding asks for a text
    std::optional<std::string> UserKey;
    std::optional<std::string> Spare1;
    std::optional<std::string> PersonId;  // key of the head image; source of the push alias
    std::optional<std::string> Spare2;
    std::optional<std::string> InfoPart1;
    std::optional<std::string> DisplayName;
    std::optional<std::string> Spare3;
    std::optional<std::string> InfoPart2;
    std::optional<std::string> InfoPart3;
    std::optional<UserProfileRecord> Profile;             // absent when the reply has none
    std::optional<std::vector<FunctionEntry>> Functions;  // in server order
};

}  // namespace hr
