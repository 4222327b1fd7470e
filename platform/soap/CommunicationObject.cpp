/*
 * Counts exchanges between TryEnter and Leave and moves the state towards Closed under one mutex.
 * A Close with work in flight only marks Closing and queues its callback; the Leave that brings
 * the count to zero then finishes the close, while Abort finishes it without waiting. Each
 * successful TryEnter needs one Leave, or a pending Close does not complete.
 */
#include "platform/soap/CommunicationObject.h"

#include "platform/soap/CommunicationException.h"

namespace platform {

CommunicationState CommunicationObject::State() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void CommunicationObject::Open() {
    std::lock_guard lock(mutex_);
    if (state_ == CommunicationState::Closing || state_ == CommunicationState::Closed)
        throw CommunicationException(CommunicationErrorKind::Closed, "The client has been closed");
    state_ = CommunicationState::Opened;
}

void CommunicationObject::Close(std::function<void()> whenClosed) {
    std::unique_lock lock(mutex_);
    if (state_ == CommunicationState::Closed) {
        lock.unlock();
        if (whenClosed) whenClosed();
        return;
    }
    state_ = CommunicationState::Closing;
    if (whenClosed) closeWaiters_.push_back(std::move(whenClosed));
    if (inFlight_ == 0) FinishCloseLocked(lock);
}

void CommunicationObject::Abort() {
    std::unique_lock lock(mutex_);
    if (state_ == CommunicationState::Closed) return;
    FinishCloseLocked(lock);
}

bool CommunicationObject::TryEnter() {
    std::lock_guard lock(mutex_);
    if (state_ == CommunicationState::Closing || state_ == CommunicationState::Closed) return false;
    state_ = CommunicationState::Opened;
    ++inFlight_;
    return true;
}

void CommunicationObject::Leave() {
    std::unique_lock lock(mutex_);
    if (inFlight_ > 0) --inFlight_;
    // After Abort the state is already Closed, so a late Leave only lowers the count.
    if (inFlight_ == 0 && state_ == CommunicationState::Closing) FinishCloseLocked(lock);
}

// Needs the lock held and returns with it released. The waiters run after the unlock, so one may
// call back into this object without deadlocking on the mutex.
void CommunicationObject::FinishCloseLocked(std::unique_lock<std::mutex>& lock) {
    state_ = CommunicationState::Closed;
    auto waiters = std::move(closeWaiters_);
    closeWaiters_.clear();
    lock.unlock();
    for (auto& waiter : waiters) waiter();
}

}  // namespace platform
