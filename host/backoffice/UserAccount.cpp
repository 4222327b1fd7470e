/*
 * Checks an account's password and writes the JSON texts a sign-in can return. LoginReply picks
 * the record by the outcome passed in and does not check the password itself, so PasswordMatches
 * has to be asked first. Records use ordered_json to keep their members in the order written.
 */
#include "host/backoffice/UserAccount.h"

#include <nlohmann/json.hpp>

#include "host/backoffice/PasswordDigest.h"
#include "host/backoffice/WireNames.h"

namespace host {

bool UserAccount::PasswordMatches(std::string_view typed) const {
    // A digest takes precedence: once it is set, the plain `password` is not consulted.
    if (!passwordDigest.empty()) return PasswordDigest::Matches(passwordDigest, typed);
    return typed == password;
}

namespace {

nlohmann::ordered_json SignedInRecord(const UserAccount& user) {
    nlohmann::ordered_json record = {
        {"Success", true},
        {"Status", user.status},
        {"BindingMode", ""},
        {"UserKey", user.userKey},
        {"Spare1", ""},
        {"PersonId", user.personId},
        {"Spare2", ""},
        {"InfoPart1", user.infoPart1},
        {"DisplayName", user.displayName},
        {"Spare3", ""},
        {"InfoPart2", user.infoPart2},
        {"InfoPart3", user.infoPart3},
    };
    if (user.profile) {
        nlohmann::ordered_json profile = nlohmann::ordered_json::object();
        for (std::size_t i = 0; i < user.profile->size(); ++i) {
            // Index 0 becomes Field1 and index 5 Field6.
            profile["Field" + std::to_string(i + 1)] = (*user.profile)[i];
        }
        record["Profile"] = profile;
    }
    // An account without functions still sends an empty list.
    auto functions = nlohmann::ordered_json::array();
    for (const auto& function : user.functions) {
        functions.push_back({{"FeatureCode", function.featureCode}, {"Title", function.title}});
    }
    record["Functions"] = functions;
    return record;
}

}  // namespace

// `answer` is used instead of the stored `outcome`, so a caller can let a bound device sign in
// without altering the account.
std::string UserAccount::LoginReply(LoginOutcome answer) const {
    switch (answer) {
        case LoginOutcome::SignIn:
            return SignedInRecord(*this).dump();
        case LoginOutcome::Refused:
            return RefusalReply(status);
        case LoginOutcome::BindDevice:
        case LoginOutcome::BindDeviceWithInput: {
            auto mode =
                answer == LoginOutcome::BindDeviceWithInput ? wire::BindingInputMode : wire::BindingPlainMode;
            // The user key goes along although the sign-in failed, as ApplyDeviceBinding takes
            // one.
            nlohmann::ordered_json record = {{"Success", false},
                                             {"Status", wire::DeviceBindingStatus},
                                             {"BindingMode", mode},
                                             {"UserKey", userKey}};
            return record.dump();
        }
    }
    // Reached only by a value outside the enumerators, which is treated as a refusal.
    return RefusalReply(status);
}

std::string UserAccount::RefusalReply(std::string_view status) {
    nlohmann::ordered_json record = {{"Success", false}, {"Status", status}};
    return record.dump();
}

}  // namespace host
