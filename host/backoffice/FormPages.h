#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The company's form pages under the web base address ("forms/NAME"): a new form, form
// editing, a phone-number change and a business trip to approve. Ordinary HTML with scripts
// that speak the client's bridge and offer the functions the form screens call.
namespace formpages {

inline constexpr std::string_view NewForm = "forms/ApplyForm.html";
inline constexpr std::string_view EditForm = "forms/EditForm.html";
inline constexpr std::string_view PhoneChange = "forms/ApprovePhoneChange.html";
inline constexpr std::string_view Trip = "forms/ApproveTrip.html";

// The page under the web base address, or nullopt for a name that is none of them.
std::optional<std::string> Page(std::string_view name);

}  // namespace formpages
}  // namespace host
