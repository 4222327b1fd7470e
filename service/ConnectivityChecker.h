#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/Event.h"
#include "service/ConnectionKind.h"
#include "service/EventArgs.h"

namespace platform {
class Environment;
class NetworkReachability;
}  // namespace platform

namespace hr {

// Whether, and how, the device has a network connection, from the platform's reachability
// flags. A static class; its state (three reachability objects made on first use, their
// change callbacks, the change event) lives as long as the running environment.
class ConnectivityChecker {
  public:
    using StatusEvent = platform::Event<const void*, const EventArgs&>;

    ConnectivityChecker() = delete;

    // The answer the sign-in asks for: the default route's kind of connection.
    static ConnectionKind GetInternetStatus();

    static bool IsReachableWithoutConnection(std::uint32_t flags);
    static bool IsHostReachable(const std::optional<std::string>& host);
    static bool IsLinkLocalNetworkAvailable(std::uint32_t& flags);
    static bool IsNetworkAvailable(std::uint32_t& flags);
    static ConnectionKind GetRemoteHostStatus();
    static ConnectionKind GetWifiStatus();

    // Raised on the main loop, with no sender and empty arguments, when a watched object's
    // flags change.
    static StatusEvent& StatusChanged();
    static const std::string& HostName();

    // The reachability object of the default route, once the first status check made it.
    static std::shared_ptr<platform::NetworkReachability> DefaultRouteReachability();

    // The per-environment state.
    class State {
      public:
        explicit State(platform::Environment& environment);

      private:
        friend class ConnectivityChecker;
        struct Watched {
            std::shared_ptr<platform::NetworkReachability> object;
            std::function<void(std::uint32_t)> callback;
        };
        platform::Environment& environment_;
        std::mutex mutex_;  // the callers run on the main thread; this only keeps stray callers safe
        const std::string hostName_;
        StatusEvent statusChanged_;
        Watched linkLocal_;
        Watched defaultRoute_;
        Watched remoteHost_;
    };

  private:
    static State& Current();
    static bool Available(State::Watched& watched, std::array<std::uint8_t, 4> address, std::uint32_t& flags);
    static void Watch(State& state, State::Watched& watched);
    static void OnChange(std::uint32_t flags);
};

}  // namespace hr
