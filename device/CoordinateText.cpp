#include "device/CoordinateText.h"

#include <cmath>

#include "platform/core/Locale.h"

namespace hr {

double CoordinateText::Round(double degrees) {
    constexpr double Scale = 1e6;
    if (!std::isfinite(degrees) || std::fabs(degrees) >= 1e16 / Scale) return degrees;
    // nearbyint rounds halfway cases to even in the default rounding mode.
    return std::nearbyint(degrees * Scale) / Scale;
}

std::string CoordinateText::Format(double degrees) {
    return platform::Locale::Invariant().FormatNumber(Round(degrees));
}

}  // namespace hr
