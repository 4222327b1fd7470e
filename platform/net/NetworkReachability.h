#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class RunLoop;
class NetworkConditions;

// Bits of the reachability flag word.
enum ReachabilityFlags : std::uint32_t {
    Reachable = 2,
    ConnectionRequired = 4,
    IsDirect = 0x20000,
    IsWWAN = 0x40000,
};

// Whether a host or an address can be reached, from the host's routes and interfaces (see
// HostNetwork) unless the environment's NetworkConditions force an answer. A host name is
// resolved at every read; an empty name or one that does not resolve reads as flags 0.
// Change callbacks follow changes of the NetworkConditions and arrive through the run loop
// the object is scheduled on; changes of the host's own routes are not watched.
class NetworkReachability : public std::enable_shared_from_this<NetworkReachability> {
  public:
    // Both belong to the running environment.
    static std::shared_ptr<NetworkReachability> CreateWithName(const std::string& host);
    static std::shared_ptr<NetworkReachability> CreateWithAddress(std::array<std::uint8_t, 4> ipv4);

    ~NetworkReachability();
    NetworkReachability(const NetworkReachability&) = delete;
    NetworkReachability& operator=(const NetworkReachability&) = delete;

    // False when the flags cannot be read.
    bool GetFlags(std::uint32_t& flags) const;
    // An empty function removes the callback.
    bool SetCallback(std::function<void(std::uint32_t)> callback);
    bool ScheduleWithRunLoop(RunLoop& loop);
    void Unschedule();

  private:
    friend class NetworkConditions;
    struct Target {
        std::optional<std::string> host;
        std::array<std::uint8_t, 4> address{};
    };

    NetworkReachability(std::shared_ptr<NetworkConditions> conditions, Target target);
    std::optional<std::uint32_t> ReadFlags() const;
    // Called by the conditions, in the order of their changes.
    void ConditionsChanged();
    void Deliver(std::uint32_t flags);

    std::shared_ptr<NetworkConditions> conditions_;
    Target target_;
    mutable std::mutex mutex_;
    std::function<void(std::uint32_t)> callback_;
    RunLoop* loop_ = nullptr;
    std::optional<std::uint32_t> lastFlags_;  // what the scheduled object last reported or saw
};

}  // namespace platform
