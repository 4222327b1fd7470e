/*
 * Holds the simulated position, the location switch and the authorisation, and tells updating
 * managers when the fix or the switch changes. A setter stores the new state under the mutex,
 * releases it, and posts one Deliver for each manager still alive. Managers are held weakly, so
 * the source never prolongs their lives. Since Deliver reads the state when it runs, two quick
 * changes can both be reported with the later value.
 */
#include "platform/sensors/PositionSource.h"

#include <algorithm>

#include "platform/core/Environment.h"
#include "platform/sensors/CLLocationManager.h"

namespace platform {

PositionSource::PositionSource(Environment& env) : env_(env) {}

PositionSource& PositionSource::Current() {
    return Environment::Current().Service<PositionSource>();
}

void PositionSource::SetFix(CLLocation fix) {
    // A fix without a time gets the environment's clock, not the system's.
    if (fix.Timestamp == TimePoint{}) fix.Timestamp = env_.GetClock().Now();
    {
        // The lock must end before Updating(), which takes the same non-recursive mutex.
        std::lock_guard lock(mutex_);
        fix_ = fix;
    }
    // Posted rather than called, so no handler runs inside the setter. With fixes A and B set
    // before the loop runs, a manager gets two deliveries, both of B.
    for (const auto& manager : Updating()) {
        std::weak_ptr<CLLocationManager> weak = manager;
        env_.MainLoop().Post([weak] {
            if (auto m = weak.lock()) m->Deliver();
        });
    }
}

void PositionSource::SetFix(double latitude, double longitude, double accuracy) {
    CLLocation fix;
    fix.Coordinate = {latitude, longitude};
    fix.HorizontalAccuracy = accuracy;
    SetFix(fix);
}

void PositionSource::ClearFix() {
    {
        std::lock_guard lock(mutex_);
        fix_.reset();
    }
    // With no fix left, the managers normally report LocationUnknown, or Denied if access is
    // barred as well.
    for (const auto& manager : Updating()) {
        std::weak_ptr<CLLocationManager> weak = manager;
        env_.MainLoop().Post([weak] {
            if (auto m = weak.lock()) m->Deliver();
        });
    }
}

std::optional<CLLocation> PositionSource::Fix() const {
    std::lock_guard lock(mutex_);
    return fix_;
}

void PositionSource::SetServicesEnabled(bool enabled) {
    {
        std::lock_guard lock(mutex_);
        // Setting the same value again posts nothing, so managers do not repeat a fix or failure.
        if (servicesEnabled_ == enabled) return;
        servicesEnabled_ = enabled;
    }
    for (const auto& manager : Updating()) {
        std::weak_ptr<CLLocationManager> weak = manager;
        env_.MainLoop().Post([weak] {
            if (auto m = weak.lock()) m->Deliver();
        });
    }
}

bool PositionSource::ServicesEnabled() const {
    std::lock_guard lock(mutex_);
    return servicesEnabled_;
}

// Decides only how a later request is answered; a status already settled stays as it is.
void PositionSource::SetGrantsAuthorization(bool grants) {
    std::lock_guard lock(mutex_);
    grants_ = grants;
}

bool PositionSource::GrantsAuthorization() const {
    std::lock_guard lock(mutex_);
    return grants_;
}

CLAuthorizationStatus PositionSource::Authorization() const {
    std::lock_guard lock(mutex_);
    return status_;
}

// Only the first request counts: once granted, a request after SetGrantsAuthorization(false) still
// leaves AuthorizedWhenInUse. No manager is told; each sees the answer at its next Deliver.
void PositionSource::RequestAuthorization() {
    std::lock_guard lock(mutex_);
    if (status_ != CLAuthorizationStatus::NotDetermined) return;
    status_ = grants_ ? CLAuthorizationStatus::AuthorizedWhenInUse : CLAuthorizationStatus::Denied;
}

void PositionSource::Attach(const std::shared_ptr<CLLocationManager>& manager) {
    std::lock_guard lock(mutex_);
    // Drops dead entries and an earlier one for the same manager, so that each change posts one
    // delivery per manager.
    std::erase_if(updating_, [&](const std::weak_ptr<CLLocationManager>& w) {
        auto m = w.lock();
        return !m || m == manager;
    });
    updating_.push_back(manager);
}

// Takes a raw pointer because the destructor calls it, when no std::shared_ptr to the manager can
// be had any more.
void PositionSource::Detach(const CLLocationManager* manager) {
    std::lock_guard lock(mutex_);
    std::erase_if(updating_, [&](const std::weak_ptr<CLLocationManager>& w) {
        auto m = w.lock();
        return !m || m.get() == manager;
    });
}

// Returns owning references, so the callers can walk the list without the lock while managers
// attach or detach.
std::vector<std::shared_ptr<CLLocationManager>> PositionSource::Updating() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<CLLocationManager>> alive;
    for (const auto& weak : updating_)
        if (auto manager = weak.lock()) alive.push_back(std::move(manager));
    return alive;
}

}  // namespace platform
