#pragma once

#include <cstdint>

namespace hr {

// Where a toast stands in the window; any other value means ToastSettings::Position.
enum class ToastGravity : std::int32_t { Top = 0, Bottom = 1, Center = 2 };

}  // namespace hr
