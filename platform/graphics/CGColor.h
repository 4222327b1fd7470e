#pragma once

#include <ostream>

namespace platform {

// An RGBA colour with components from 0 to 1, as drawing contexts and layers take it.
struct CGColor {
    double R = 0;
    double G = 0;
    double B = 0;
    double A = 1;

    bool operator==(const CGColor&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const CGColor& color) {
    return out << "rgba(" << color.R << ", " << color.G << ", " << color.B << ", " << color.A << ")";
}

}  // namespace platform
