#include "device/CoordinateText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace hr {

double CoordinateText::Round(double degrees) {
    constexpr double Scale = 1e6;
    if (!std::isfinite(degrees) || std::fabs(degrees) >= 1e16 / Scale) return degrees;
    // nearbyint rounds halfway cases to even in the default rounding mode.
    return std::nearbyint(degrees * Scale) / Scale;
}

std::string CoordinateText::Format(double degrees) {
    const double rounded = Round(degrees);
    // Fixed notation: the rounded value is the double nearest a whole number of millionths,
    // so six places print exactly those digits; to_chars ignores the locale.
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, Decimals);
    if (error != std::errc()) return {};
    std::string text(buffer, end);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

}  // namespace hr
