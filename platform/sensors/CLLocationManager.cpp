/*
 * Connects an application's location manager to the environment's PositionSource. Starting
 * attaches the manager to the source and posts a first Deliver; the source posts further ones when
 * its state changes. Deliver reads the source when it runs, not when it was posted, and raises
 * either Failed or the two update events.
 */
#include "platform/sensors/CLLocationManager.h"

#include "platform/core/Environment.h"
#include "platform/sensors/PositionSource.h"

namespace platform {

namespace {
constexpr const char* DeniedText = "The application may not use the location services.";
constexpr const char* UnknownText = "The location is unknown at present.";
}  // namespace

CLLocationManager::CLLocationManager() : env_(Environment::Current()) {}

// The address comparison avoids using env_ once another environment is current. The source's weak
// reference has already expired here, and Detach clears expired entries along with the named one.
CLLocationManager::~CLLocationManager() {
    if (updating_ && Environment::HasCurrent() && &Environment::Current() == &env_)
        env_.Service<PositionSource>().Detach(this);
}

bool CLLocationManager::LocationServicesEnabled() {
    return PositionSource::Current().ServicesEnabled();
}

CLAuthorizationStatus CLLocationManager::AuthorizationStatus() {
    return PositionSource::Current().Authorization();
}

void CLLocationManager::RequestWhenInUseAuthorization() {
    env_.Service<PositionSource>().RequestAuthorization();
}

void CLLocationManager::StartUpdatingLocation() {
    // A second start is ignored, so it neither attaches again nor posts another first fix.
    if (updating_) return;
    updating_ = true;
    // shared_from_this needs a std::shared_ptr owner, so a manager on the stack cannot be started.
    env_.Service<PositionSource>().Attach(shared_from_this());
    // The first fix (or the failure) follows the start, as the hardware's would.
    std::weak_ptr<CLLocationManager> weak = weak_from_this();
    env_.MainLoop().Post([weak] {
        if (auto manager = weak.lock()) manager->Deliver();
    });
}

void CLLocationManager::StopUpdatingLocation() {
    if (!updating_) return;
    updating_ = false;
    env_.Service<PositionSource>().Detach(this);
}

void CLLocationManager::Deliver() {
    // A stop may come between the post and this call; the pending delivery is then dropped.
    if (!updating_) return;
    auto& source = env_.Service<PositionSource>();
    if (!source.ServicesEnabled() || source.Authorization() == CLAuthorizationStatus::Denied ||
        source.Authorization() == CLAuthorizationStatus::Restricted) {
        Failed.Raise(*this, CLLocationError{CLError::Denied, DeniedText});
        return;
    }
    const auto fix = source.Fix();
    if (!fix) {
        Failed.Raise(*this, CLLocationError{CLError::LocationUnknown, UnknownText});
        return;
    }
    // last_ changes before the events are raised, so a handler that reads Location() sees the new
    // fix. The previous fix is empty the first time and survives a stop and restart.
    const auto previous = last_;
    last_ = fix;
    LocationsUpdated.Raise(*this, std::vector<CLLocation>{*fix});
    UpdatedLocation.Raise(*this, *fix, previous);
}

}  // namespace platform
