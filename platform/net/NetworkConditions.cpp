/*
 * Holds the overrides and the list of scheduled objects, and passes a change on to them. A setter
 * takes notifyMutex_ first and mutex_ inside it, stores the value, lets mutex_ go and only then
 * notifies, still under notifyMutex_.
 */
#include "platform/net/NetworkConditions.h"

#include <algorithm>

#include "platform/net/NetworkReachability.h"

namespace platform {

NetworkConditions::NetworkConditions(Environment&) {}

void NetworkConditions::SetForcedFlags(std::optional<std::uint32_t> flags) {
    std::lock_guard notifying(notifyMutex_);
    {
        std::lock_guard lock(mutex_);
        forcedFlags_ = flags;
    }
    NotifyScheduled();
}

void NetworkConditions::SetReadFails(bool fails) {
    std::lock_guard notifying(notifyMutex_);
    {
        std::lock_guard lock(mutex_);
        readFails_ = fails;
    }
    NotifyScheduled();
}

std::optional<std::uint32_t> NetworkConditions::ForcedFlags() const {
    std::lock_guard lock(mutex_);
    return forcedFlags_;
}

bool NetworkConditions::ReadFails() const {
    std::lock_guard lock(mutex_);
    return readFails_;
}

std::size_t NetworkConditions::ScheduledCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(scheduled_.begin(), scheduled_.end(),
                                                  [](const Entry& e) { return !e.weak.expired(); }));
}

void NetworkConditions::NotifyScheduled() {
    // Strong references are collected under mutex_ but used after its release: ConditionsChanged
    // reads the overrides through the same mutex, and dropping a last reference runs a destructor
    // that calls Unschedule.
    std::vector<std::shared_ptr<NetworkReachability>> objects;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : scheduled_) {
            if (auto object = entry.weak.lock()) objects.push_back(std::move(object));
        }
    }
    for (const auto& object : objects) object->ConditionsChanged();
}

void NetworkConditions::Schedule(const std::shared_ptr<NetworkReachability>& object, RunLoop& loop) {
    std::lock_guard notifying(notifyMutex_);
    // These flags are the baseline that the next change is compared with. Scheduling again moves
    // the object to the new loop without adding a second entry.
    const auto flags = object->ReadFlags();
    {
        std::lock_guard lock(object->mutex_);
        object->loop_ = &loop;
        object->lastFlags_ = flags;
    }
    std::lock_guard lock(mutex_);
    const bool known = std::any_of(scheduled_.begin(), scheduled_.end(),
                                   [&](const Entry& e) { return e.object == object.get(); });
    if (!known) scheduled_.push_back(Entry{object.get(), object});
}

// Does not take notifyMutex_, because a destructor can call this from within NotifyScheduled,
// whose caller holds it. Comparing by pointer still works there, when the weak reference has
// expired.
void NetworkConditions::Unschedule(const NetworkReachability* object) {
    std::lock_guard lock(mutex_);
    std::erase_if(scheduled_, [&](const Entry& e) { return e.object == object || e.weak.expired(); });
}

}  // namespace platform
