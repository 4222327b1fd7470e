#pragma once

#include <optional>
#include <string>

#include "service/ServiceTexts.h"

namespace hr {

// The user's profile values that page addresses need; a member the reply leaves out keeps
// its default.
struct UserProfileRecord {
    std::optional<std::string> Field1 = ProfileFieldDefault;
    std::optional<std::string> Field2 = ProfileFieldDefault;
    std::optional<std::string> Field3 = ProfileFieldDefault;
    std::optional<std::string> Field4 = ProfileDefaultText;
    std::optional<std::string> Field5 = ProfileDefaultText;
    std::optional<std::string> Field6 = ProfileDefaultText;
};

}  // namespace hr
