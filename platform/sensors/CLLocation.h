#pragma once

#include <string>

#include "platform/core/Clock.h"

namespace platform {

// A position in degrees, latitude first.
struct CLLocationCoordinate2D {
    double Latitude = 0;
    double Longitude = 0;
    bool operator==(const CLLocationCoordinate2D&) const = default;
};

// One fix of the location service. Negative accuracies, course or speed mean "unknown".
struct CLLocation {
    CLLocationCoordinate2D Coordinate;
    double Altitude = 0;            // metres
    double HorizontalAccuracy = 5;  // metres
    double VerticalAccuracy = -1;
    double Course = -1;  // degrees from north
    double Speed = -1;   // metres per second
    TimePoint Timestamp;
};

// Why the location service could not give a fix.
enum class CLError { LocationUnknown = 0, Denied = 1 };

struct CLLocationError {
    CLError Code = CLError::LocationUnknown;
    std::string Description;
};

}  // namespace platform
