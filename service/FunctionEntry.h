#pragma once

#include <optional>
#include <string>

namespace hr {

// One back-office function granted to the user.
struct FunctionEntry {
    std::optional<std::string> FeatureCode;  // compared with the home menu's five-character codes
    std::optional<std::string> Title;        // the menu button's title
};

}  // namespace hr
