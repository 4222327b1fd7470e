/*
 * Converts byte components to a colour and a colour to its hex text.
 */
#include "platform/ui/UIColor.h"

#include <cmath>
#include <cstdio>

namespace platform {

UIColor UIColor::FromRGBA(int r, int g, int b, int a) {
    return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
}

std::string UIColor::Description() const {
    auto byte = [](double v) {
        // Clamps before scaling, so 1.2 prints as FF; 0.5 gives 127.5, rounded to 128, hex 80.
        return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255));
    };
    char text[16];
    // Compares the rounded byte, so an alpha of 0.999 also prints as opaque.
    if (byte(a_) == 255) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(r_), byte(g_), byte(b_));
    } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(r_), byte(g_), byte(b_), byte(a_));
    }
    return text;
}

}  // namespace platform
