/*
 * Shifts positions between datums by direct calculation. The step from WGS-84 adds an offset taken
 * from two series and scaled to degrees on the ellipsoid; the BD-09 steps work on radius and
 * angle, with a small ripple and a constant shift. Chaining Wgs84ToGcj02 and Gcj02ToBd09 takes a
 * device position to BD-09.
 */
#include "device/CoordinateConverter.h"

#include <cmath>

namespace hr {

namespace {

constexpr double Pi = 3.141592653589793;
// Krasovsky 1940: semi-major axis and first eccentricity squared.
constexpr double A = 6378245.0;
constexpr double Ee = 0.00669342162296594323;
// A * (1 - Ee), as the published conversion writes it.
constexpr double SemiMinorTerm = 6335552.717000426;
constexpr double XPi = 52.35987755982988;  // pi * 3000 / 180

}  // namespace

// NaN fails all four comparisons and so counts as inside; it then runs through the arithmetic and
// comes out as NaN, which callers have to test for.
bool CoordinateConverter::IsOutsideChina(double latitude, double longitude) {
    return longitude < 72.004 || longitude > 137.8347 || latitude < 0.8293 || latitude > 55.8271;
}

// x is the longitude offset and y the latitude offset; the result is in metres. At the origin (0,
// 0) it is -100, and TransformLongitude gives 300.
double CoordinateConverter::TransformLatitude(double x, double y) {
    double r = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
    r += (20.0 * std::sin(6.0 * x * Pi) + 20.0 * std::sin(2.0 * x * Pi)) * 2.0 / 3.0;
    r += (20.0 * std::sin(y * Pi) + 40.0 * std::sin(y / 3.0 * Pi)) * 2.0 / 3.0;
    r += (160.0 * std::sin(y / 12.0 * Pi) + 320.0 * std::sin(y * Pi / 30.0)) * 2.0 / 3.0;
    return r;
}

double CoordinateConverter::TransformLongitude(double x, double y) {
    double r = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
    r += (20.0 * std::sin(6.0 * x * Pi) + 20.0 * std::sin(2.0 * x * Pi)) * 2.0 / 3.0;
    r += (20.0 * std::sin(x * Pi) + 40.0 * std::sin(x / 3.0 * Pi)) * 2.0 / 3.0;
    r += (150.0 * std::sin(x / 12.0 * Pi) + 300.0 * std::sin(x / 30.0 * Pi)) * 2.0 / 3.0;
    return r;
}

CoordinateConverter::Coordinate CoordinateConverter::Wgs84ToGcj02(double latitude, double longitude) {
    if (IsOutsideChina(latitude, longitude)) return {latitude, longitude};
    double dLat = TransformLatitude(longitude - 105.0, latitude - 35.0);
    double dLon = TransformLongitude(longitude - 105.0, latitude - 35.0);
    const double radLat = latitude / 180.0 * Pi;
    double magic = std::sin(radLat);
    magic = 1.0 - Ee * magic * magic;
    const double sqrtMagic = std::sqrt(magic);
    // Divides metres by the length of one degree at this latitude. At (35, 105), -100 m becomes
    // about -0.0009 degrees of latitude and 300 m about 0.0033 of longitude, where the cosine
    // accounts for the narrowing meridians.
    dLat = (dLat * 180.0) / (SemiMinorTerm / (magic * sqrtMagic) * Pi);
    dLon = (dLon * 180.0) / (A / sqrtMagic * std::cos(radLat) * Pi);
    return {latitude + dLat, longitude + dLon};
}

CoordinateConverter::Coordinate CoordinateConverter::Gcj02ToBd09(double latitude, double longitude) {
    const double x = longitude, y = latitude;
    const double z = std::sqrt(x * x + y * y) + 0.00002 * std::sin(y * XPi);
    const double theta = std::atan2(y, x) + 0.000003 * std::cos(x * XPi);
    return MakeCoordinate(z * std::cos(theta) + 0.0065, z * std::sin(theta) + 0.006);
}

CoordinateConverter::Coordinate CoordinateConverter::Bd09ToGcj02(double latitude, double longitude) {
    const double x = longitude - 0.0065, y = latitude - 0.006;
    // The ripple is computed from the shifted BD-09 values, not from the unknown GCJ-02 ones,
    // which is why the inverse is only approximate.
    const double z = std::sqrt(x * x + y * y) - 0.00002 * std::sin(y * XPi);
    const double theta = std::atan2(y, x) - 0.000003 * std::cos(x * XPi);
    return MakeCoordinate(z * std::cos(theta), z * std::sin(theta));
}

}  // namespace hr
