#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// How the back office answers a sign-in with the right password.
enum class LoginOutcome {
    SignIn,               // success
    Refused,              // failure with the account's status text
    BindDevice,           // the device must be bound first, confirmed without input
    BindDeviceWithInput,  // the device must be bound first, with a text the user types
};

struct FunctionEntry {
    std::string featureCode;
    std::string title;
};

// A user of the back office and the record its sign-in returns.
struct UserAccount {
    std::string userName;
    std::string password;
    // Set once the password was reset (or read back from a saved state): the sign-in is
    // checked against it; `password` is then the new text only while it is known.
    std::string passwordDigest;
    LoginOutcome outcome = LoginOutcome::SignIn;
    std::string status;  // the refusal text; sent as the status of a success too

    std::string userKey;
    std::string personId;
    std::string displayName;
    std::string infoPart1;
    std::string infoPart2;
    std::string infoPart3;
    std::optional<std::array<std::string, 6>> profile;  // Field1 to Field6; absent: no member
    std::vector<FunctionEntry> functions;

    bool bindingAccepted = true;    // ApplyDeviceBinding's answer; a bound device then signs in
    bool canResetPassword = false;  // CanResetPassword's answer
    bool resetAccepted = true;      // ResetPassword's answer when a reset is allowed

    bool PasswordMatches(std::string_view typed) const;
    // The Login reply for this account as `outcome` says (a bound device signs in).
    std::string LoginReply(LoginOutcome outcome) const;
    // The Login reply of a refused sign-in that names no account.
    static std::string RefusalReply(std::string_view status);
};

}  // namespace host
