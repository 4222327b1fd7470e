#pragma once

#include <string>

namespace hr {

// A coordinate as the back office reads it: rounded to six decimal places (a value exactly
// halfway to the even digit), in plain decimal notation (never an exponent), no trailing
// zeros, and always '.' as the decimal separator whatever the device's locale, since it is
// machine data.
class CoordinateText {
  public:
    static constexpr int Decimals = 6;

    CoordinateText() = delete;

    static double Round(double degrees);
    static std::string Format(double degrees);
};

}  // namespace hr
