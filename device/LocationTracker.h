#pragma once

#include <memory>

#include "device/LocationChangedEventArgs.h"
#include "platform/core/Event.h"
#include "platform/sensors/CLLocationManager.h"

namespace hr {

// Reports every new device location through LocationChanged and, by default, writes it to
// the console. The screens that need a position run their own location managers; nothing
// in the client creates a tracker. Main thread.
class LocationTracker {
  public:
    LocationTracker();
    LocationTracker(const LocationTracker&) = delete;
    LocationTracker& operator=(const LocationTracker&) = delete;

    platform::Event<LocationTracker&, const LocationChangedEventArgs&> LocationChanged;
    const std::shared_ptr<platform::CLLocationManager>& LocationManager() const { return manager_; }

    void StartUpdates();
    static void LogLocation(LocationTracker& sender, const LocationChangedEventArgs& e);

  private:
    std::shared_ptr<platform::CLLocationManager> manager_;
};

}  // namespace hr
