/*
 * A clock that stands still between calls to Set; the mutex lets threads read it while another
 * sets it.
 */
#include "platform/core/Clock.h"

namespace platform {

VirtualClock::VirtualClock(TimePoint start) : now_(start) {}

TimePoint VirtualClock::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void VirtualClock::Set(TimePoint now) {
    std::lock_guard lock(mutex_);
    now_ = now;
}

}  // namespace platform
