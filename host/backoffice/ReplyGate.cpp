/*
 * Holds callers of Pass until Release opens the gate for good, while a test or other thread can
 * wait for a number of arrivals.
 */
#include "host/backoffice/ReplyGate.h"

namespace host {

bool ReplyGate::WaitForArrivals(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return arrivals_ >= count; });
}

std::size_t ReplyGate::Arrivals() const {
    std::lock_guard lock(mutex_);
    return arrivals_;
}

void ReplyGate::Release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

void ReplyGate::Pass() {
    std::unique_lock lock(mutex_);
    ++arrivals_;
    // Wakes WaitForArrivals before this thread blocks on the same condition variable.
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
}

}  // namespace host
