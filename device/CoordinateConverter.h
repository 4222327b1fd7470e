#pragma once

#include "platform/sensors/CLLocation.h"

namespace hr {

// Converts positions of the device's location service (WGS-84) to the datums the back
// office and the company's pages use: GCJ-02, then BD-09. Coordinates are (latitude,
// longitude) throughout, except MakeCoordinate. No state; any thread.
class CoordinateConverter {
  public:
    using Coordinate = platform::CLLocationCoordinate2D;

    CoordinateConverter() = delete;

    static Coordinate Wgs84ToGcj02(double latitude, double longitude);
    static Coordinate Wgs84ToGcj02(Coordinate wgs) { return Wgs84ToGcj02(wgs.Latitude, wgs.Longitude); }
    static Coordinate Gcj02ToBd09(double latitude, double longitude);
    static Coordinate Gcj02ToBd09(Coordinate gcj) { return Gcj02ToBd09(gcj.Latitude, gcj.Longitude); }
    // The approximate inverse of Gcj02ToBd09.
    static Coordinate Bd09ToGcj02(double latitude, double longitude);

    // Outside the box the GCJ-02 offset does not apply; its edges count as inside.
    static bool IsOutsideChina(double latitude, double longitude);
    // The offset series, in degrees relative to the series origin (105, 35).
    static double TransformLatitude(double x, double y);
    static double TransformLongitude(double x, double y);
    // Longitude first.
    static Coordinate MakeCoordinate(double longitude, double latitude) { return {latitude, longitude}; }
};

}  // namespace hr
