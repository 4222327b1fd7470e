#pragma once

#include <cstdint>

#include "platform/graphics/CGGeometry.h"
#include "views/ToastGravity.h"

namespace hr {

// How long and where a toast stands.
class ToastSettings {
  public:
    // Milliseconds until the toast hides itself.
    std::int32_t Duration = 500;
    ToastGravity Gravity = ToastGravity::Center;
    // The centre used when the gravity is none of the three values.
    platform::CGPoint Position{0, 0};

    double DurationSeconds() const { return Duration / 1000.0; }
};

}  // namespace hr
