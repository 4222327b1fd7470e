#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/sensors/CLAuthorizationStatus.h"
#include "platform/sensors/CLLocation.h"

namespace platform {

class CLLocationManager;
class Environment;

// Where the device is, as the location hardware would report it: tests and the terminal
// front end set the fix, switch the location services and decide whether the person grants
// the when-in-use authorisation. Every change reaches the managers that are updating, through
// the main run loop. An Environment service.
class PositionSource {
  public:
    explicit PositionSource(Environment& env);

    // The source of Environment::Current().
    static PositionSource& Current();

    // A new fix (its timestamp is set from the clock when empty); updating managers receive it.
    void SetFix(CLLocation fix);
    void SetFix(double latitude, double longitude, double accuracy = 5);
    // No fix any more: updating managers receive a "location unknown" failure.
    void ClearFix();
    std::optional<CLLocation> Fix() const;

    // The device's switch for location services (on at first).
    void SetServicesEnabled(bool enabled);
    bool ServicesEnabled() const;
    // Whether the person grants the authorisation when asked (yes at first).
    void SetGrantsAuthorization(bool grants);
    bool GrantsAuthorization() const;
    // The application's authorisation so far.
    CLAuthorizationStatus Authorization() const;

  private:
    friend class CLLocationManager;
    void Attach(const std::shared_ptr<CLLocationManager>& manager);
    void Detach(const CLLocationManager* manager);
    // Asked once: the person's answer stands from then on.
    void RequestAuthorization();
    // Updating managers still alive.
    std::vector<std::shared_ptr<CLLocationManager>> Updating() const;

    Environment& env_;
    mutable std::mutex mutex_;
    std::optional<CLLocation> fix_;
    bool servicesEnabled_ = true;
    bool grants_ = true;
    CLAuthorizationStatus status_ = CLAuthorizationStatus::NotDetermined;
    std::vector<std::weak_ptr<CLLocationManager>> updating_;
};

}  // namespace platform
