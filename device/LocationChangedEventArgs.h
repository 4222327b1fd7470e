#pragma once

#include "platform/sensors/CLLocation.h"

namespace hr {

// The newest location a LocationTracker reports.
class LocationChangedEventArgs {
  public:
    explicit LocationChangedEventArgs(platform::CLLocation location) : location_(location) {}
    const platform::CLLocation& Location() const { return location_; }

  private:
    platform::CLLocation location_;
};

}  // namespace hr
