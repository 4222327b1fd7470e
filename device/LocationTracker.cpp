/*
 * Feeds readings from the platform's location manager into LocationChanged and prints each
 * reported position to the console. The constructor subscribes the console writer, so it runs for
 * every event raised later. StartUpdates connects the manager's own events to LocationChanged and
 * then switches the manager on.
 */
#include "device/LocationTracker.h"

#include <string>

#include "device/DeviceTexts.h"
#include "platform/core/Console.h"
#include "platform/core/Locale.h"
#include "platform/ui/UIDevice.h"

namespace hr {

LocationTracker::LocationTracker() : manager_(std::make_shared<platform::CLLocationManager>()) {
    LocationChanged.Subscribe(&LogLocation);
}

void LocationTracker::StartUpdates() {
    // With location services off nothing is subscribed or started, so a later call can still do
    // the whole set-up.
    if (!platform::CLLocationManager::LocationServicesEnabled()) {
        platform::Console::WriteLine(LocationServicesOffText);
        return;
    }
    manager_->SetDesiredAccuracy(1.0);
    // The handlers may hold the tracker: it owns the manager that raises them.
    if (platform::UIDevice::CurrentDevice()->CheckSystemVersion(6, 0)) {
        // From system version 6.0 on a delivery is a list with the newest position last. Of a
        // batch of three only the third is raised, and the check keeps back() from being called on
        // an empty list.
        manager_->LocationsUpdated.Subscribe(
            [this](platform::CLLocationManager&, const std::vector<platform::CLLocation>& locations) {
                if (!locations.empty())
                    LocationChanged.Raise(*this, LocationChangedEventArgs(locations.back()));
            });
    } else {
        // Older systems deliver one position at a time; the previous one that comes with it is
        // ignored.
        manager_->UpdatedLocation.Subscribe([this](platform::CLLocationManager&,
                                                   const platform::CLLocation& location,
                                                   const std::optional<platform::CLLocation>&) {
            LocationChanged.Raise(*this, LocationChangedEventArgs(location));
        });
    }
    manager_->StartUpdatingLocation();
    manager_->Failed.Subscribe([](platform::CLLocationManager&, const platform::CLLocationError& error) {
        platform::Console::WriteLine(error.Description);
    });
}

void LocationTracker::LogLocation(LocationTracker&, const LocationChangedEventArgs& e) {
    const auto locale = platform::Locale::Current();
    const auto& location = e.Location();
    platform::Console::WriteLine(AltitudeLabel + locale.FormatNumber(location.Altitude) + AltitudeUnitText);
    platform::Console::WriteLine(LongitudeLabel + locale.FormatNumber(location.Coordinate.Longitude));
    platform::Console::WriteLine(LatitudeLabel + locale.FormatNumber(location.Coordinate.Latitude));
    platform::Console::WriteLine(CourseLabel + locale.FormatNumber(location.Course));
    platform::Console::WriteLine(SpeedLabel + locale.FormatNumber(location.Speed));
}

}  // namespace hr
