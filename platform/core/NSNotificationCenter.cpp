/*
 * Keeps observers under rising tokens and calls those whose name equals the posted one. One mutex
 * guards the map and the token counter, and is held only while they are read or changed, never
 * while an observer runs.
 */
#include "platform/core/NSNotificationCenter.h"

#include <vector>

#include "platform/core/Environment.h"

namespace platform {

NSNotificationCenter& NSNotificationCenter::DefaultCenter() {
    return Environment::Current().Service<NSNotificationCenter>();
}

NSNotificationCenter::Token NSNotificationCenter::AddObserver(const std::string& name, Observer observer) {
    std::lock_guard lock(mutex_);
    // Counting starts at 1, so a caller can keep 0 for "not registered".
    const Token token = ++next_;
    observers_.emplace(token, Entry{name, std::move(observer)});
    return token;
}

void NSNotificationCenter::RemoveObserver(Token token) {
    std::lock_guard lock(mutex_);
    observers_.erase(token);
}

void NSNotificationCenter::PostNotificationName(const std::string& name,
                                                const std::shared_ptr<NSObject>& object) {
    // Copies, so an observer removed after this point still runs for this post, and one added now
    // waits for the next.
    std::vector<Observer> toRun;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [token, entry] : observers_)
            if (entry.name == name) toRun.push_back(entry.observer);
    }
    // Outside the lock: an observer may add or remove observers.
    for (const auto& observer : toRun) observer(name, object);
}

}  // namespace platform
