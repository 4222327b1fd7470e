/*
 * Answers whether and how the device is connected by reading reachability flags and mapping them
 * to a ConnectionKind. The state belongs to the current environment and keeps a reachability
 * object for the default route, the link-local network and the remote host, each made on first use
 * under the mutex. Making one also registers a callback on the main loop, which raises
 * StatusChanged; until a status method has run, nothing is watched.
 */
#include "service/ConnectivityChecker.h"

#include <array>

#include "platform/core/Environment.h"
#include "platform/net/NetworkReachability.h"
#include "service/ServiceTexts.h"

namespace hr {

ConnectivityChecker::State::State(platform::Environment& environment)
    : environment_(environment), hostName_(ConnectivityHostName) {}

ConnectivityChecker::State& ConnectivityChecker::Current() {
    return platform::Environment::Current().Service<State>();
}

ConnectivityChecker::StatusEvent& ConnectivityChecker::StatusChanged() {
    return Current().statusChanged_;
}

const std::string& ConnectivityChecker::HostName() {
    return Current().hostName_;
}

std::shared_ptr<platform::NetworkReachability> ConnectivityChecker::DefaultRouteReachability() {
    auto& state = Current();
    std::lock_guard lock(state.mutex_);
    return state.defaultRoute_.object;
}

// Reachable alone gives true, and Reachable with ConnectionRequired gives false. Adding IsWWAN to
// those two gives true again, because a carrier connection still to be made is accepted.
bool ConnectivityChecker::IsReachableWithoutConnection(std::uint32_t flags) {
    const bool reachable = (flags & platform::Reachable) != 0;
    const bool needsConnection = (flags & platform::ConnectionRequired) != 0;
    const bool wwan = (flags & platform::IsWWAN) != 0;
    return reachable && (!needsConnection || wwan);
}

bool ConnectivityChecker::IsHostReachable(const std::optional<std::string>& host) {
    if (!host || host->empty()) return false;
    std::uint32_t flags = 0;
    bool read = false;
    {
        // Made for this one question and let go whatever happens.
        auto reachability = platform::NetworkReachability::CreateWithName(*host);
        read = reachability->GetFlags(flags);
    }
    return read && IsReachableWithoutConnection(flags);
}

void ConnectivityChecker::OnChange(std::uint32_t) {
    // A change may be reported while no environment is current, and then there is no state to
    // raise the event on.
    if (!platform::Environment::HasCurrent()) return;
    auto& event = Current().statusChanged_;
    if (event.HasSubscribers()) event.Raise(nullptr, EventArgs::Empty);
}

void ConnectivityChecker::Watch(State& state, State::Watched& watched) {
    // The callback is kept in the state beside its object and ignores which object changed, so
    // subscribers have to ask for the status again.
    if (!watched.callback) watched.callback = [](std::uint32_t flags) { OnChange(flags); };
    watched.object->SetCallback(watched.callback);  // its status tells nothing we act on
    watched.object->ScheduleWithRunLoop(state.environment_.MainLoop());
}

bool ConnectivityChecker::Available(State::Watched& watched, std::array<std::uint8_t, 4> address,
                                    std::uint32_t& flags) {
    auto& state = Current();
    std::shared_ptr<platform::NetworkReachability> object;
    {
        std::lock_guard lock(state.mutex_);
        if (!watched.object) {
            watched.object = platform::NetworkReachability::CreateWithAddress(address);
            Watch(state, watched);
        }
        // The local shared pointer lets the flags be read after the lock is released; the lock
        // covers only the making and watching of the object.
        object = watched.object;
    }
    if (!object->GetFlags(flags)) return false;
    return IsReachableWithoutConnection(flags);
}

bool ConnectivityChecker::IsNetworkAvailable(std::uint32_t& flags) {
    return Available(Current().defaultRoute_, {0, 0, 0, 0}, flags);
}

bool ConnectivityChecker::IsLinkLocalNetworkAvailable(std::uint32_t& flags) {
    return Available(Current().linkLocal_, {169, 254, 0, 0}, flags);
}

ConnectionKind ConnectivityChecker::GetInternetStatus() {
    std::uint32_t flags = 0;
    const bool available = IsNetworkAvailable(flags);
    // Tested before the carrier flag, so an available route that is direct gives None even with
    // IsWWAN set. Reachable with ConnectionRequired is not available, skips this line and ends as
    // WiFi.
    if (available && (flags & platform::IsDirect) != 0) return ConnectionKind::None;
    if ((flags & platform::IsWWAN) != 0) return ConnectionKind::CarrierData;
    if (flags == 0) return ConnectionKind::None;
    // Also flags the availability test refused, e.g. a connection still to be made.
    return ConnectionKind::WiFi;
}

ConnectionKind ConnectivityChecker::GetRemoteHostStatus() {
    auto& state = Current();
    std::uint32_t flags = 0;
    bool read = false;
    {
        std::lock_guard lock(state.mutex_);
        if (!state.remoteHost_.object) {
            state.remoteHost_.object = platform::NetworkReachability::CreateWithName(state.hostName_);
            // The first call reads the flags before the object is watched; later calls reuse the
            // object. Both reads happen under the lock, unlike in Available.
            read = state.remoteHost_.object->GetFlags(flags);
            Watch(state, state.remoteHost_);
        } else {
            read = state.remoteHost_.object->GetFlags(flags);
        }
    }
    if (!read || !IsReachableWithoutConnection(flags)) return ConnectionKind::None;
    if ((flags & platform::IsWWAN) != 0) return ConnectionKind::CarrierData;
    return ConnectionKind::WiFi;
}

ConnectionKind ConnectivityChecker::GetWifiStatus() {
    std::uint32_t flags = 0;
    // For the link-local address the direct flag is required, whereas GetInternetStatus treats it
    // as a reason to answer None.
    if (IsLinkLocalNetworkAvailable(flags) && (flags & platform::IsDirect) != 0) return ConnectionKind::WiFi;
    return ConnectionKind::None;
}

}  // namespace hr
