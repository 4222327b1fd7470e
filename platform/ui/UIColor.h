/*
 * Holds a colour as four doubles and offers factories, named colours and conversion to and from
 * CGColor. The factories end in the four-component constructor, which stores values as given, with
 * no clamping; Description limits them when it prints. No method changes a built colour, so
 * ColorWithAlpha returns a new one.
 */
#pragma once

#include <ostream>
#include <string>

#include "platform/graphics/CGColor.h"

namespace platform {

// An immutable colour value. Components run from 0 to 1; the default is clear.
class UIColor {
  public:
    constexpr UIColor() = default;
    constexpr UIColor(double r, double g, double b, double a) : r_(r), g_(g), b_(b), a_(a) {}

    // Components from 0 to 255.
    static UIColor FromRGB(int r, int g, int b) { return FromRGBA(r, g, b, 255); }
    static UIColor FromRGBA(int r, int g, int b, int a);
    static UIColor FromWhiteAlpha(double white, double alpha) { return {white, white, white, alpha}; }

    static UIColor Clear() { return {0, 0, 0, 0}; }
    static UIColor Black() { return {0, 0, 0, 1}; }
    static UIColor White() { return {1, 1, 1, 1}; }
    // One third of white prints as #555555, since 255 / 3 = 85.
    static UIColor DarkGray() { return FromWhiteAlpha(1.0 / 3.0, 1); }
    static UIColor Gray() { return FromWhiteAlpha(0.5, 1); }
    static UIColor LightGray() { return FromWhiteAlpha(2.0 / 3.0, 1); }
    static UIColor Red() { return {1, 0, 0, 1}; }
    static UIColor Green() { return {0, 1, 0, 1}; }
    static UIColor Blue() { return {0, 0, 1, 1}; }

    UIColor ColorWithAlpha(double alpha) const { return {r_, g_, b_, alpha}; }

    double R() const { return r_; }
    double G() const { return g_; }
    double B() const { return b_; }
    double A() const { return a_; }
    platform::CGColor AsCGColor() const { return {r_, g_, b_, a_}; }
    static UIColor FromCGColor(const platform::CGColor& color) {
        return {color.R, color.G, color.B, color.A};
    }

    // Compares the doubles exactly: 0.5 and 128 / 255.0 print alike but are not equal.
    bool operator==(const UIColor&) const = default;
    // "#RRGGBB" or "#RRGGBBAA" when not opaque.
    std::string Description() const;

  private:
    double r_ = 0, g_ = 0, b_ = 0, a_ = 0;
};

inline std::ostream& operator<<(std::ostream& out, const UIColor& color) {
    return out << color.Description();
}

}  // namespace platform
