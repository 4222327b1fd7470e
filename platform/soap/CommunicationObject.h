#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

enum class CommunicationState { Created, Opening, Opened, Closing, Closed, Faulted };

// The open/close state of a client, shared with its channel, and the count of its exchanges
// in flight: a close completes once they have all ended.
class CommunicationObject {
  public:
    CommunicationState State() const;

    // Created -> Opened. Throws CommunicationException (Closed) once closing has begun.
    void Open();
    // Starts closing; whenClosed runs (on the calling thread) once nothing is in flight.
    // Later calls only wait for the same moment.
    void Close(std::function<void()> whenClosed);
    // Closed at once, whatever is in flight.
    void Abort();

    // A new exchange: false once closing has begun. Opens a created object implicitly.
    bool TryEnter();
    // An exchange ended.
    void Leave();

  private:
    void FinishCloseLocked(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    CommunicationState state_ = CommunicationState::Created;
    std::size_t inFlight_ = 0;
    std::vector<std::function<void()>> closeWaiters_;
};

}  // namespace platform
