#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

class Environment;
class NetworkReachability;
class RunLoop;

// The network as the environment's reachability objects see it: the host's own state,
// unless a test or the host program forces the flags or makes every read fail. A change
// calls the change callback of every scheduled object whose flags it changes, through
// that object's run loop, never on the caller's thread.
class NetworkConditions : public std::enable_shared_from_this<NetworkConditions> {
  public:
    explicit NetworkConditions(Environment&);

    void SetForcedFlags(std::optional<std::uint32_t> flags);
    void SetReadFails(bool fails);
    std::optional<std::uint32_t> ForcedFlags() const;
    bool ReadFails() const;

    // Reachability objects scheduled on a run loop now.
    std::size_t ScheduledCount() const;

  private:
    friend class NetworkReachability;
    struct Entry {
        const NetworkReachability* object;
        std::weak_ptr<NetworkReachability> weak;
    };

    void Schedule(const std::shared_ptr<NetworkReachability>& object, RunLoop& loop);
    void Unschedule(const NetworkReachability* object);
    void NotifyScheduled();

    mutable std::mutex mutex_;
    std::optional<std::uint32_t> forcedFlags_;
    bool readFails_ = false;
    std::vector<Entry> scheduled_;
    // Held while a change is handed out (and while an object is scheduled), so callbacks
    // are posted in the order of the changes.
    std::mutex notifyMutex_;
};

}  // namespace platform
