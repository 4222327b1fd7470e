#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/sensors/CLAuthorizationStatus.h"
#include "platform/sensors/CLLocation.h"

namespace platform {

class Environment;

// The location service's manager: while it is updating, every fix of the PositionSource
// arrives as LocationsUpdated (the list holds the new fix, newest last) and as
// UpdatedLocation (new and previous fix); when no fix can be had, Failed. Events arrive
// through the main run loop, never from inside the call that started them. Held in a
// std::shared_ptr; main thread only.
class CLLocationManager : public std::enable_shared_from_this<CLLocationManager> {
  public:
    // The best accuracy the hardware offers.
    static constexpr double AccuracyBest = -1;

    CLLocationManager();
    ~CLLocationManager();
    CLLocationManager(const CLLocationManager&) = delete;
    CLLocationManager& operator=(const CLLocationManager&) = delete;

    // The device's switch for location services.
    static bool LocationServicesEnabled();
    // The application's authorisation; asked for once, answered by the person (PositionSource).
    // Not asked yet counts as allowed, as on systems that ask nobody; denied gets no fix.
    static CLAuthorizationStatus AuthorizationStatus();

    double DesiredAccuracy() const { return desiredAccuracy_; }
    void SetDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }
    void RequestWhenInUseAuthorization();

    void StartUpdatingLocation();
    void StopUpdatingLocation();
    bool Updating() const { return updating_; }
    // The newest fix this manager delivered.
    std::optional<CLLocation> Location() const { return last_; }

    Event<CLLocationManager&, const std::vector<CLLocation>&> LocationsUpdated;
    Event<CLLocationManager&, const CLLocation&, const std::optional<CLLocation>&> UpdatedLocation;
    Event<CLLocationManager&, const CLLocationError&> Failed;

  private:
    friend class PositionSource;
    // Called through the run loop with the source's state at that moment.
    void Deliver();

    Environment& env_;
    double desiredAccuracy_ = AccuracyBest;
    bool updating_ = false;
    std::optional<CLLocation> last_;
};

}  // namespace platform
