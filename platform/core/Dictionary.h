#pragma once

#include <nlohmann/json.hpp>

namespace platform {

// Property-list style dictionaries (launch options, notification user info) are JSON objects.
using Dictionary = nlohmann::json;

}  // namespace platform
